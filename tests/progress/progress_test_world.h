// ProgressWorld: a headless World for the menu and level-screen tests: an in-memory store bound to
// UserData and the engine context, the game's asset folders, a (silent when no device) sound
// device, and scenes 0 and 1 registered as counters, so a test sees every scene load a tap asks
// for. The menu tests register the real menu builder over scene 0 with UseRealMenu().
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/io/assets.h"
#include "engine/io/key_value_store.h"
#include "engine/run/engine_context.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "progress/user_data.h"
#include "scenes/scene_builders.h"

namespace jig::test {

inline AudioDevice& SharedTestAudio() {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  static AudioDevice device;
  return device;
}

class ProgressWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  ProgressWorld() : world(WorldOptions{.seed = 11}) {
    store = std::make_unique<KeyValueStore>(KeyValueStore::Open(std::string(KeyValueStore::kInMemory)).Value());
    UserData::Bind(store.get());
    UserData::ResetRunValues();
    EngineContext& ctx = EngineContext::Of(world);
    ctx.store = store.get();
    ctx.assets = &assets;
    ctx.audio = &SharedTestAudio();
    ctx.audio->SetMuted(false);
    world.RegisterScene(0, [this](World&) { ++menuLoads; });
    world.RegisterScene(1, [this](World&) { ++levelLoads; });
  }
  ~ProgressWorld() override { UserData::Bind(nullptr); }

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

  void Step(int frames = 1, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) world.Step(dt);
  }
  // A finger tap at the centre of an interface object, as a player would do it.
  void Tap(SceneObject* object) {
    ASSERT_NE(object, nullptr);
    const Vec2 at = object->GetComponent<UiRect>()->ScreenCenter();
    Pointer::Of(world).QueueEvent({PointerEventType::Down, at});
    Step();
    Pointer::Of(world).QueueEvent({PointerEventType::Up, at});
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

  // The store and assets outlive the world, whose objects may still use them while being torn down.
  Assets assets;
  std::unique_ptr<KeyValueStore> store;
  World world;
  int menuLoads = 0;
  int levelLoads = 0;
};

}  // namespace jig::test
