// GameTestWorld: a headless World set up the way the app runs the game: an EngineContext with an
// in-memory key-value store (bound to UserData), the game's assets (JIGSWAP_ASSETS_DIR), a headless
// device (English, offline, no pictures folder), a fixed
// frame of 1/60 s and a fixed seed, plus a log capture. Pointer helpers speak screen pixels or world
// points (through the main camera). Scene tests load a scene with world.LoadSceneNow(n).
//   GameTestWorld t;  t.world.RegisterScene(1, BuildLevelScene);  t.world.LoadSceneNow(1);  t.Step();
#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/io/assets.h"
#include "engine/io/key_value_store.h"
#include "platform/headless/headless_device.h"

namespace jig::test {

class GameTestWorld {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit GameTestWorld(uint64_t seed = 1234);
  ~GameTestWorld();
  GameTestWorld(const GameTestWorld&) = delete;
  GameTestWorld& operator=(const GameTestWorld&) = delete;

  void Step(int frames = 1);
  // Steps whole frames until at least `seconds` of game time have passed.
  void StepSeconds(float seconds);

  // Screen pixels (origin top-left) of a world point through the main camera.
  Vec2 ScreenOf(Vec3 worldPoint) const;
  // Queue pointer events, applied at the start of the next frame.
  void Down(Vec2 screen);
  void Move(Vec2 screen);
  void Up(Vec2 screen);
  // A whole drag as a player makes it: press at `from`, glide to `to` over `moveFrames` frames,
  // rest there for `holdFrames` frames (so the drop target is found), release. Ends one frame after the release.
  void Drag(Vec2 from, Vec2 to, int moveFrames = 6, int holdFrames = 3);
  void DragWorld(Vec3 from, Vec3 to, int moveFrames = 6, int holdFrames = 3) {
    Drag(ScreenOf(from), ScreenOf(to), moveFrames, holdFrames);
  }

  // Declared first: the world (and everything it holds) goes before them.
  std::unique_ptr<KeyValueStore> store;
  Assets assets;
  HeadlessDevice device;  // its facts may be changed before a scene loads
  LogCapture log;
  World world;
};

}  // namespace jig::test
