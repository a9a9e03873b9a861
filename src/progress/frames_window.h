// FramesWindow: the frames shop. On its first frame it shows the coin balance and makes one FrameBtn
// per picture of the "Frames" folder from btnPrefab, under framesParent: frame 0 is always owned, the
// others stay locked until bought, and the stored choice (FrameInfo 2) becomes FrameSelected. A tap
// on an owned frame chooses it; BuyRandomFrame (100 coins) unlocks a random locked frame and chooses
// it; EarnMoney offers 300 coins for a rewarded advert. The scene binds buyRandom and addMoney.
#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace jig {

class Button;
class FrameBtn;
class SceneObject;
class Text;

class FramesWindow final : public Component {
  JIG_COMPONENT(FramesWindow)

 public:
  static constexpr int kFramePrice = 100;
  static constexpr int kRewardedCoins = 300;

  void Describe(Inspector& in) override;
  void OnStart() override;
  void OnDestroy() override;

  // Buys a random locked frame when the balance covers the price; it becomes the chosen frame.
  void BuyRandomFrame();
  // Shows a rewarded advert; its reward is kRewardedCoins. Nothing when no advert is ready.
  void EarnMoney();
  // The listener of GlobalGameEvents::FrameBtnTouched: an owned frame becomes the chosen one.
  void TryChooseFrame(FrameBtn* btn);

  Ref<SceneObject> framesParent;
  Ref<Text> coins;
  Ref<Button> buyRandom;
  Ref<Button> addMoney;
  Ref<FrameBtn> btnPrefab;
  std::vector<Ref<FrameBtn>> lockedBtns;
  std::vector<Ref<FrameBtn>> unLockedBtns;  // in the order filed at start, then bought

 private:
  void ChooseFrame(FrameBtn* btn);
  void BuyFrame(FrameBtn* btn);
  void ShowCoins();
};

}  // namespace jig
