// ShopTestWorld: a headless World for the main menu's two windows. It carries the app's services
// object over a scripted ad network (so AdsController::instance is real and the test decides when a
// rewarded advert is ready), an in-memory store bound to UserData, the game's asset folders and a
// canvas holding the frames shop and the collections window exactly as the menu builds them.
// Taps go through the pointer and the interface's event system, as the driver's taps do.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/pointer.h"
#include "engine/io/assets.h"
#include "engine/io/key_value_store.h"
#include "engine/run/engine_context.h"
#include "engine/ui/ui_rect.h"
#include "progress/frame_btn.h"
#include "progress/frames_window.h"
#include "progress/my_puzzles_window.h"
#include "progress/user_data.h"
#include "scenes/shop_windows.h"
#include "scenes/ui_kit.h"
#include "services/services_test_world.h"

namespace jig::test {

class ShopTestWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  ShopTestWorld()
      : store(std::make_unique<KeyValueStore>(KeyValueStore::Open(std::string(KeyValueStore::kInMemory)).Value())) {
    Log::SetEcho(false);
    UserData::Bind(store.get());
    UserData::ResetRunValues();
    EngineContext& ctx = EngineContext::Of(world());
    ctx.store = store.get();
    ctx.assets = &assets;
  }
  ~ShopTestWorld() override {
    Log::SetEcho(true);
    UserData::Bind(nullptr);
    UserData::ResetRunValues();
  }

  World& world() { return services.world; }

  // Builds the menu's canvas with both windows (hidden) after the test has prepared the store, and
  // runs the services' first frame; `rewardedReady` lets the ad network fill the rewarded advert.
  void BuildMenu(bool rewardedReady = false) {
    canvas = MakeCanvas(world());
    framesWindow = BuildFramesWindow(world(), canvas);
    puzzlesWindow = BuildMyPuzzlesWindow(world(), canvas);
    services.StartScripted();
    if (rewardedReady) {
      ASSERT_TRUE(services.scripted->FinishLoad(AdFormat::Rewarded));
    }
    Step();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world().Step(kFrame);
  }
  void Show(SceneObject* window) {
    window->SetActive(true);
    Step();
  }
  // Down, a frame, up, a frame at the centre of the object's rectangle.
  void Tap(SceneObject* object) {
    ASSERT_NE(object, nullptr);
    const Vec2 at = object->GetComponent<UiRect>()->ScreenCenter();
    Pointer::Of(world()).QueueEvent({PointerEventType::Down, at});
    Step();
    Pointer::Of(world()).QueueEvent({PointerEventType::Up, at});
    Step();
  }
  void Tap(const std::string& path) { Tap(world().FindIncludingInactive(path)); }

  FramesWindow& Shop() { return *framesWindow->GetComponent<FramesWindow>(); }
  MyPuzzlesWindow& Collections() { return *puzzlesWindow->GetComponent<MyPuzzlesWindow>(); }
  // The shop's button for frame i (the shop names them "Frame<i>").
  FrameBtn* Frame(int i) {
    SceneObject* o = world().FindIncludingInactive("Canvas/FramesWindow/Panel/FramesView/FramesGrid/Frame" +
                                                   std::to_string(i));
    return o ? o->GetComponent<FrameBtn>() : nullptr;
  }
  int FrameCount() { return static_cast<int>(assets.ListFolder("Frames").size()); }

  ServicesTestWorld services;
  Assets assets;
  std::unique_ptr<KeyValueStore> store;
  SceneObject* canvas = nullptr;
  SceneObject* framesWindow = nullptr;
  SceneObject* puzzlesWindow = nullptr;
};

}  // namespace jig::test
