// ProgressWorld: the menu and level-screen tests' fixture, on the shared GameTestWorld (in-memory
// store bound to UserData, the game's assets, fixed frames and seed) plus a sound device (silent
// when there is none) and scenes 0 and 1 registered as counters, so a test sees every scene load a
// tap asks for. The menu tests register the real menu builder over scene 0 with UseRealMenu().
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/io/key_value_store.h"
#include "engine/run/engine_context.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "platform/sdl/sdl_audio_output.h"
#include "progress/user_data.h"
#include "scenarios/game_test_world.h"
#include "scenes/scene_builders.h"

namespace jig::test {

// One device for the whole test binary: opening the mixer again for every test is slow.
inline AudioDevice& SharedTestAudio() {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  static AudioDevice device(OpenSdlAudio());
  return device;
}

class ProgressWorld : public ::testing::Test {
 protected:
  ProgressWorld() : world(game.world), store(game.store.get()) {
    EngineContext& ctx = EngineContext::Of(world);
    ctx.audio = &SharedTestAudio();
    ctx.audio->SetMuted(false);
    world.RegisterScene(0, [this](World&) { ++menuLoads; });
    world.RegisterScene(1, [this](World&) { ++levelLoads; });
  }

  void UseRealMenu() {
    world.RegisterScene(0, [this](World& w) {
      ++menuLoads;
      BuildMenuScene(w);
    });
  }
  void LoadMenu() {
    world.LoadSceneNow(0);
    Step();
  }

  void Step(int frames = 1, float dt = GameTestWorld::kFrame) {
    for (int i = 0; i < frames; ++i) world.Step(dt);
  }
  // A finger tap at the centre of an interface object, as a player would do it.
  void Tap(SceneObject* object) {
    ASSERT_NE(object, nullptr);
    const Vec2 at = object->GetComponent<UiRect>()->ScreenCenter();
    game.Down(at);
    Step();
    game.Up(at);
    Step();
  }
  SceneObject* Find(const std::string& path) const { return world.FindIncludingInactive(path); }
  template <typename T>
  T* Get(const std::string& path) const {
    SceneObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  void SetRecords(std::initializer_list<int> records) {
    int level = 0;
    for (int r : records) UserData::SetLevelInfo(level++, r);
  }

  GameTestWorld game;
  World& world;
  KeyValueStore* store;
  int menuLoads = 0;
  int levelLoads = 0;
};

}  // namespace jig::test
