/*
 * Fills the shop from the stored frame states and turns taps and purchases into changes of them.
 * OnStart files each button as locked or owned; a purchase moves a button from lockedBtns to
 * unLockedBtns, and both a tap on an owned frame and a purchase end in ChooseFrame, which moves
 * the choice to that button. FrameBtn writes the stored state, so the order of SetLocked and
 * SetChosen matters here.
 */
#include "progress/frames_window.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/assets.h"
#include "engine/render/sprite.h"
#include "engine/run/engine_context.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "progress/frame_btn.h"
#include "progress/user_data.h"
#include "services/ads_controller.h"
#include "shared/global_game_events.h"

namespace jig {

void FramesWindow::Describe(Inspector& in) {
  in.Field("framesParent", framesParent);
  in.Field("coins", coins);
  in.Field("buyRandom", buyRandom);
  in.Field("addMoney", addMoney);
  in.Field("btnPrefab", btnPrefab);
  in.Field("lockedBtns", lockedBtns);
  in.Field("unLockedBtns", unLockedBtns);
}

void FramesWindow::ShowCoins() {
  if (coins) coins->text = std::to_string(UserData::Money());
}

void FramesWindow::OnStart() {
  ShowCoins();

  Assets* assets = EngineContext::Of(GetWorld()).assets;
  if (!btnPrefab || !framesParent) {
    Log::Error("FramesWindow: the frame button template or its parent is missing");
  } else if (assets) {
    const std::vector<TexturePtr> frames = assets->LoadAll("Frames");
    for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
      SceneObject* copy = GetWorld().Clone(btnPrefab->Object(), &framesParent->GetTransform());
      copy->SetName("Frame" + std::to_string(i));
      FrameBtn* btn = copy->GetComponent<FrameBtn>();
      if (btn->frameIcon) btn->frameIcon->sprite = Sprite::Create(frames[static_cast<size_t>(i)]);
      btn->Index = i;
      const int stored = UserData::GetFrameInfo(i);
      btn->SetLocked(stored == 0 && i != 0);
      // For an owned frame this writes its value again: frame 0 becomes owned at the first opening.
      btn->SetChosen(stored == 2);
      // Read again, not taken from `stored`: at the first opening that was 0 for frame 0, and
      // SetChosen(false) has just made it owned, so it belongs in unLockedBtns.
      if (UserData::GetFrameInfo(i) != 0) {
        unLockedBtns.emplace_back(btn);
      } else {
        lockedBtns.emplace_back(btn);
      }
    }
  }
  // SetChosen(true) stores an Index from 0 up, so a negative FrameSelected means no choice yet;
  // the first owned button is then chosen.
  if (UserData::FrameSelected < 0 && !unLockedBtns.empty() && unLockedBtns.front()) {
    unLockedBtns.front()->SetChosen(true);
  }
  // The listener holds a bare `this`, so OnDestroy has to remove it under the same key.
  GlobalGameEvents::FrameBtnTouched.Add(this, [this](Component* btn) { TryChooseFrame(dynamic_cast<FrameBtn*>(btn)); });
}

void FramesWindow::OnDestroy() { GlobalGameEvents::FrameBtnTouched.Remove(this); }

void FramesWindow::TryChooseFrame(FrameBtn* btn) {
  if (!btn) return;
  Log::Info(std::string("TryChooseFrame btn.Locked ") + (btn->Locked() ? "True" : "False"));
  if (!btn->Locked()) ChooseFrame(btn);
}

void FramesWindow::ChooseFrame(FrameBtn* btn) {
  // Owned frames go back to 1 before btn gets 2. btn may be among them: tapping the chosen frame
  // writes 1, then 2 again.
  for (const Ref<FrameBtn>& owned : unLockedBtns) {
    if (owned) owned->SetChosen(false);
  }
  btn->SetChosen(true);
}

void FramesWindow::BuyFrame(FrameBtn* btn) {
  // Unlocking comes first: SetChosen writes to the store only for an unlocked frame, so the
  // purchase would otherwise not be saved.
  btn->SetLocked(false);
  std::erase_if(lockedBtns, [btn](const Ref<FrameBtn>& b) { return b.Get() == btn; });
  unLockedBtns.emplace_back(btn);
  ChooseFrame(btn);
}

void FramesWindow::BuyRandomFrame() {
  if (UserData::Money() < kFramePrice) return;
  if (lockedBtns.empty()) return;
  const int pick = GetWorld().GetRandom().Range(0, static_cast<int>(lockedBtns.size()));
  FrameBtn* btn = lockedBtns[static_cast<size_t>(pick)];
  if (!btn) return;
  BuyFrame(btn);
  // Paid after the purchase, so an empty handle above costs nothing.
  UserData::AddMoney(-kFramePrice);
  ShowCoins();
}

void FramesWindow::EarnMoney() {
  AdsController* ads = AdsController::instance;
  if (!ads) {
    Log::Warning("FramesWindow: no ads controller, so no rewarded advert can be offered");
    return;
  }
  // The controller runs the reward before ShowRewarded returns; the coins are credited even if the
  // window should be gone by then, only the label needs it.
  ads->ShowRewarded([window = Ref<FramesWindow>(this)] {
    UserData::AddMoney(kRewardedCoins);
    if (window) window->ShowCoins();
  });
}

}  // namespace jig
