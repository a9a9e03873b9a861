// ShopTestWorld: the main menu's two windows in a headless game world (the shared GameTestWorld:
// in-memory store bound to UserData, the game's assets, seeded, 1/60 s frames) plus the app's
// services object over a scripted ad network, so AdsController::instance is the real controller and
// the test decides when a rewarded advert is ready. The canvas holds the frames shop and the
// collections window as the menu builds them; taps go through the pointer and the interface.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/input/pointer.h"
#include "engine/ui/ui_rect.h"
#include "progress/frame_btn.h"
#include "progress/frames_window.h"
#include "progress/my_puzzles_window.h"
#include "progress/user_data.h"
#include "scenarios/game_test_world.h"
#include "scenes/shop_windows.h"
#include "scenes/ui_kit.h"
#include "services/ads_controller.h"
#include "services/sdk/ad_network_service.h"
#include "services/sdk/scripted_ad_network.h"
#include "services/services_object.h"
#include "services/services_test_world.h"

namespace jig::test {

class ShopTestWorld : public ::testing::Test {
 protected:
  ShopTestWorld() {
    ads = &t.world.Service<AdNetworkService>().Install(std::make_unique<ScriptedAdNetwork>(t.world));
    services = CreateServicesObject(t.world, TestServicesSettings(), ServicesConfig{});
  }
  ~ShopTestWorld() override { UserData::ResetRunValues(); }

  World& world() { return t.world; }
  KeyValueStore& Store() { return *t.store; }

  // Builds the menu's canvas with both windows (hidden) once the test has prepared the store, and
  // runs the services' first frame; `rewardedReady` lets the ad network fill the rewarded advert.
  void BuildMenu(bool rewardedReady = false) {
    canvas = MakeCanvas(world());
    framesWindow = BuildFramesWindow(world(), canvas);
    puzzlesWindow = BuildMyPuzzlesWindow(world(), canvas);
    t.Step();
    ads->CompleteInitialization();
    if (rewardedReady) {
      ASSERT_TRUE(ads->FinishLoad(AdFormat::Rewarded));
    }
    t.Step();
  }

  void Show(SceneObject* window) {
    window->SetActive(true);
    t.Step();
  }
  // Down, a frame, up, a frame at the centre of the object's rectangle, as the driver taps.
  void Tap(SceneObject* object) {
    ASSERT_NE(object, nullptr);
    const Vec2 at = object->GetComponent<UiRect>()->ScreenCenter();
    t.Down(at);
    t.Step();
    t.Up(at);
    t.Step();
  }
  void Tap(const std::string& path) { Tap(world().FindIncludingInactive(path)); }

  FramesWindow& Shop() { return *framesWindow->GetComponent<FramesWindow>(); }
  MyPuzzlesWindow& Collections() { return *puzzlesWindow->GetComponent<MyPuzzlesWindow>(); }
  // The shop's button for frame i (the shop names them "Frame<i>").
  FrameBtn* Frame(int i) {
    SceneObject* o =
        world().FindIncludingInactive("Canvas/FramesWindow/Panel/FramesView/FramesGrid/Frame" + std::to_string(i));
    return o ? o->GetComponent<FrameBtn>() : nullptr;
  }
  int FrameCount() { return static_cast<int>(t.assets.ListFolder("Frames").size()); }
  int LogCount(const std::string& line) {
    int n = 0;
    for (const LogLine& l : t.log.Lines()) n += l.text == line ? 1 : 0;
    return n;
  }

  GameTestWorld t;
  ScriptedAdNetwork* ads = nullptr;
  SceneObject* services = nullptr;
  SceneObject* canvas = nullptr;
  SceneObject* framesWindow = nullptr;
  SceneObject* puzzlesWindow = nullptr;
};

}  // namespace jig::test
