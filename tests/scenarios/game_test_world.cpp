/*
 * Wires a World to its store, assets, device and fonts through EngineContext, then drives it in
 * fixed frames. Pointer calls only queue events, so a Step must follow for the game to see them;
 * Drag interleaves the two.
 */
#include "scenarios/game_test_world.h"

#include <string>

#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/run/engine_context.h"
#include "progress/user_data.h"
#include "support/test_fonts.h"

namespace jig::test {

GameTestWorld::GameTestWorld(uint64_t seed)
    : store(std::make_unique<KeyValueStore>(KeyValueStore::Open(std::string(KeyValueStore::kInMemory)).Value())),
      world(WorldOptions{.seed = seed}) {
  Log::SetEcho(false);
  // UserData is bound globally, so the latest world built owns the binding until a destructor
  // clears it.
  UserData::Bind(store.get());
  UserData::ResetRunValues();
  EngineContext& ctx = EngineContext::Of(world);
  ctx.store = store.get();
  ctx.assets = &assets;
  ctx.device = &device;
  ctx.fonts = &SharedTestFonts();
}

GameTestWorld::~GameTestWorld() { UserData::Bind(nullptr); }

void GameTestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) world.Step(kFrame);
}

void GameTestWorld::StepSeconds(float seconds) {
  // The end is an absolute time, so a clock that falls short of it by mere rounding does not cost
  // an extra frame.
  const double end = world.GetTime().timeAsDouble + seconds;
  while (world.GetTime().timeAsDouble + kTimeTolerance < end) world.Step(kFrame);
}

Vec2 GameTestWorld::ScreenOf(Vec3 p) const {
  Camera* camera = Camera::Main(const_cast<World&>(world));
  // Without a main camera each point maps to (0, 0).
  if (!camera) return {};
  const Vec3 s = camera->WorldToScreenPoint(p);
  return {s.x, s.y};
}

void GameTestWorld::Down(Vec2 screen) { Pointer::Of(world).QueueEvent({PointerEventType::Down, screen}); }
void GameTestWorld::Move(Vec2 screen) { Pointer::Of(world).QueueEvent({PointerEventType::Move, screen}); }
void GameTestWorld::Up(Vec2 screen) { Pointer::Of(world).QueueEvent({PointerEventType::Up, screen}); }

void GameTestWorld::Drag(Vec2 from, Vec2 to, int moveFrames, int holdFrames) {
  Down(from);
  Step();
  // Starts at 1 because the press already covered `from`; with 6 frames the moves go 1/6, 2/6 and
  // so on to `to` itself.
  for (int i = 1; i <= moveFrames; ++i) {
    Move(Lerp(from, to, static_cast<float>(i) / static_cast<float>(moveFrames)));
    Step();
  }
  Step(holdFrames);
  Up(to);
  Step();
}

}  // namespace jig::test
