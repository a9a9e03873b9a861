/*
 * Runs the frames shop through taps and compares three views of the same state: the buttons'
 * looks, the shop's locked and unlocked lists, and the stored values. Each test prepares ownership
 * and money before opening the shop, because the shop builds its lists and picks the selected
 * frame from the store. The tests then choose, buy, earn coins from an advert, reopen and destroy
 * the window, checking that one frame stays chosen and that money changes by the exact amount.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frames_test_world.h"
#include "shared/global_game_events.h"

namespace jig::test {
namespace {

class FramesShop : public ShopTestWorld {
 protected:
  // Owns frames 0..owned-1 (frame 0 chosen), as a player who bought some would.
  void Own(int owned) {
    // The second argument marks the chosen frame, so frame 0 is stored as 2 and the other owned
    // ones as 1.
    for (int i = 0; i < owned; ++i) UserData::SetFrameInfo(i, i == 0);
  }
  // Prepare the store before this call. Pass true when the test needs a rewarded advert loaded,
  // since the scripted network does not fill one otherwise.
  void OpenShop(bool rewardedReady = false) {
    BuildMenu(rewardedReady);
    Show(framesWindow);
  }
  // Collects each chosen button instead of stopping at the first, so a comparison with a
  // one-element list also catches two frames chosen at once.
  std::vector<int> ChosenFrames() {
    std::vector<int> chosen;
    for (int i = 0; i < FrameCount(); ++i) {
      if (Frame(i)->Chosen()) chosen.push_back(i);
    }
    return chosen;
  }
  // What the player sees and what the store says must agree for every frame.
  void ExpectLooksMatchState() {
    // Stored values are 0 for locked, 1 for owned and 2 for owned and chosen. A frame with no
    // record also reads as 0.
    for (int i = 0; i < FrameCount(); ++i) {
      FrameBtn* b = Frame(i);
      EXPECT_EQ(b->lockIcon->ActiveSelf(), b->Locked()) << "frame " << i;
      EXPECT_EQ(b->outline->ActiveSelf(), b->Chosen()) << "frame " << i;
      EXPECT_EQ(UserData::GetFrameInfo(i), b->Locked() ? 0 : (b->Chosen() ? 2 : 1)) << "frame " << i;
    }
  }
  std::string CoinsLabel() { return Shop().coins->text; }
};

TEST_F(FramesShop, FirstOpeningOnAFreshInstallationOwnsAndChoosesFrameZeroOnly) {
  OpenShop();
  // The count comes from the game's Frames folder. The literal 8 here, the 7 below and the
  // EverythingOwned case must change together when frames are added or removed.
  ASSERT_EQ(FrameCount(), 8);
  ASSERT_EQ(Shop().unLockedBtns.size(), 1u);
  EXPECT_EQ(Shop().unLockedBtns[0].Get(), Frame(0));
  EXPECT_EQ(Shop().lockedBtns.size(), 7u);
  for (int i = 0; i < FrameCount(); ++i) {
    FrameBtn* b = Frame(i);
    ASSERT_NE(b, nullptr) << i;
    EXPECT_EQ(b->Index, i);
    EXPECT_EQ(b->frameIcon->sprite->name, "Frames/" + std::to_string(i));
    EXPECT_EQ(b->Locked(), i != 0);
    if (i > 0) {
      EXPECT_FALSE(Store().HasKey(UserData::FrameInfoKey(i))) << i;
    }
  }
  EXPECT_EQ(Store().GetInt("FrameInfo0"), 2);
  EXPECT_EQ(UserData::FrameSelected, 0);
  EXPECT_EQ(ChosenFrames(), std::vector<int>{0});
  EXPECT_EQ(CoinsLabel(), "0");
  ExpectLooksMatchState();
}

TEST_F(FramesShop, AfterARestartTheStoredChoiceBecomesTheSelectedFrame) {
  UserData::SetFrameInfo(0, false);
  // Frame 3 is stored as chosen while frame 0 is merely owned, so the expected selection cannot
  // come from a default of 0.
  UserData::SetFrameInfo(3, true);
  UserData::SetMoney(230);
  OpenShop();
  EXPECT_EQ(UserData::FrameSelected, 3);
  EXPECT_EQ(ChosenFrames(), std::vector<int>{3});
  EXPECT_EQ(Store().GetInt("FrameInfo0"), 1);
  ASSERT_EQ(Shop().unLockedBtns.size(), 2u);
  EXPECT_EQ(Shop().unLockedBtns[0]->Index, 0);
  EXPECT_EQ(Shop().unLockedBtns[1]->Index, 3);
  EXPECT_EQ(CoinsLabel(), "230");
  ExpectLooksMatchState();
}

TEST_F(FramesShop, TappingALockedFrameIsLoggedAndChangesNothing) {
  Own(2);
  OpenShop();
  // Taken after the shop has opened, so anything opening writes is already included and a
  // difference can come only from the tap.
  const auto before = Store().AllInts();
  Tap(Frame(5)->Object().Path());
  EXPECT_EQ(LogCount("TryChooseFrame btn.Locked True"), 1);
  EXPECT_EQ(Store().AllInts(), before);
  EXPECT_EQ(UserData::FrameSelected, 0);
  EXPECT_TRUE(Frame(5)->Locked());
  ExpectLooksMatchState();
}

TEST_F(FramesShop, TappingOwnedFramesChoosesExactlyOneAndRetappingKeepsIt) {
  Own(3);
  OpenShop();
  Tap(Frame(2)->Object().Path());
  EXPECT_EQ(LogCount("TryChooseFrame btn.Locked False"), 1);
  EXPECT_EQ(ChosenFrames(), std::vector<int>{2});
  EXPECT_EQ(UserData::FrameSelected, 2);
  EXPECT_EQ(Store().GetInt("FrameInfo0"), 1);
  EXPECT_EQ(Store().GetInt("FrameInfo2"), 2);

  // The second log line proves the tap was handled; the choice must stay on instead of toggling
  // off.
  Tap(Frame(2)->Object().Path());
  EXPECT_EQ(LogCount("TryChooseFrame btn.Locked False"), 2);
  EXPECT_EQ(ChosenFrames(), std::vector<int>{2});
  EXPECT_EQ(Store().GetInt("FrameInfo2"), 2);
  ExpectLooksMatchState();
}

struct BuyCase {
  const char* name;
  int owned;  // frames 0..owned-1 owned before the shop opens
  int money;
  bool buys;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in messages instead
// of the raw bytes of the struct.
void PrintTo(const BuyCase& c, std::ostream* os) { *os << c.name; }

class FramesShopBuy : public FramesShop, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(FramesShopBuy, BuyingNeedsThePriceAndALockedFrame) {
  const BuyCase& c = GetParam();
  Own(c.owned);
  UserData::SetMoney(c.money);
  OpenShop();
  Tap("Canvas/FramesWindow/Panel/BuyButton");
  const int owned = static_cast<int>(Shop().unLockedBtns.size());
  if (!c.buys) {
    EXPECT_EQ(UserData::Money(), c.money);
    EXPECT_EQ(owned, c.owned);
    EXPECT_EQ(ChosenFrames(), std::vector<int>{0});
    EXPECT_EQ(CoinsLabel(), std::to_string(c.money));
  } else {
    EXPECT_EQ(UserData::Money(), c.money - FramesWindow::kFramePrice);
    EXPECT_EQ(CoinsLabel(), std::to_string(c.money - FramesWindow::kFramePrice));
    ASSERT_EQ(owned, c.owned + 1);
    // The shop appends a bought frame to the unlocked list, so the last entry is the new one
    // whichever index was drawn.
    const int bought = Shop().unLockedBtns.back()->Index;
    EXPECT_GE(bought, c.owned);  // one of the locked ones
    EXPECT_FALSE(Frame(bought)->Locked());
    EXPECT_EQ(ChosenFrames(), std::vector<int>{bought});
    EXPECT_EQ(UserData::FrameSelected, bought);
    EXPECT_EQ(Store().GetInt("FrameInfo0"), 1);  // the previous choice is still owned
    EXPECT_EQ(Shop().lockedBtns.size(), static_cast<size_t>(FrameCount() - c.owned - 1));
  }
  ExpectLooksMatchState();
}

// The price is 100, so 99 is one coin short and 100 leaves 0. With 5 of 8 frames owned, a buy
// draws from 5 to 7 and leaves two locked. With all 8 owned nothing is left to draw, so the 1000
// coins must stay untouched.
INSTANTIATE_TEST_SUITE_P(Cases, FramesShopBuy,
                         ::testing::Values(BuyCase{"NinetyNineCoins", 1, 99, false},
                                           BuyCase{"ExactlyThePrice", 5, 100, true},
                                           BuyCase{"FreshInstallationWithCoins", 1, 250, true},
                                           BuyCase{"EverythingOwned", 8, 1000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FramesShop, ABuyDrawsEachLockedFrameWithEqualChance) {
  Own(5);
  OpenShop();
  // Buying again and again from the same three locked frames: put the bought one back each time.
  std::map<int, int> counts;
  // 600 buys over three frames should give about 200 each, and the tolerance of 60 accepts 140 to
  // 260. The standard deviation is about 11.5, the square root of 600 * 1/3 * 2/3. Changing the
  // rounds changes how strict the check is.
  const int rounds = 600;
  for (int r = 0; r < rounds; ++r) {
    UserData::SetMoney(100);
    Shop().BuyRandomFrame();
    ASSERT_EQ(Shop().unLockedBtns.size(), 6u);
    // Keep the button's pointer before pop_back removes its entry; the same button then goes back
    // to the locked list.
    FrameBtn* bought = Shop().unLockedBtns.back();
    ++counts[bought->Index];
    Shop().unLockedBtns.pop_back();
    Shop().lockedBtns.emplace_back(bought);
    bought->SetLocked(true);
  }
  EXPECT_EQ(counts.size(), 3u);
  for (const auto& [index, n] : counts) {
    EXPECT_GE(index, 5);
    EXPECT_NEAR(n, rounds / 3, rounds / 10) << "frame " << index;  // about 5 standard deviations
  }
}

TEST_F(FramesShop, ARewardedAdvertCreditsThreeHundredCoinsOnlyWhenShown) {
  UserData::SetMoney(20);
  OpenShop(/*rewardedReady=*/true);
  Tap("Canvas/FramesWindow/Panel/EarnButton");
  EXPECT_EQ(UserData::Money(), 320);
  EXPECT_EQ(CoinsLabel(), "320");
  EXPECT_EQ(ads->Count("ShowRewardedAd"), 1);

  // The advert is on screen (or, after closing, the next one still loading): no second reward.
  Tap("Canvas/FramesWindow/Panel/EarnButton");
  // Closing the advert does not make another one ready: the test never finishes a second load, so
  // the next tap must pay nothing.
  ASSERT_TRUE(ads->Close(AdFormat::Rewarded));
  Tap("Canvas/FramesWindow/Panel/EarnButton");
  EXPECT_EQ(UserData::Money(), 320);
  EXPECT_EQ(CoinsLabel(), "320");
}

TEST_F(FramesShop, ARewardNearTheCoinLimitStopsAtTheLimit) {
  // One below the largest int, so adding the reward of 300 directly would overflow. The sum must
  // stop at the maximum instead.
  UserData::SetMoney(std::numeric_limits<int>::max() - 1);
  OpenShop(/*rewardedReady=*/true);
  Tap("Canvas/FramesWindow/Panel/EarnButton");
  EXPECT_EQ(Store().GetInt("Money"), std::numeric_limits<int>::max());
  EXPECT_EQ(CoinsLabel(), std::to_string(std::numeric_limits<int>::max()));
}

TEST_F(FramesShop, WithoutAnAdsControllerEarningDoesNothing) {
  UserData::SetMoney(20);
  OpenShop(/*rewardedReady=*/true);
  // Removes the object that carries the ads controller; the assertion below makes sure the tap
  // really meets a null instance.
  world().Destroy(services);
  t.Step();
  ASSERT_EQ(AdsController::instance.Get(), nullptr);
  Tap("Canvas/FramesWindow/Panel/EarnButton");
  EXPECT_EQ(UserData::Money(), 20);
  EXPECT_EQ(CoinsLabel(), "20");
}

TEST_F(FramesShop, ReopeningShowsTheSameButtonsWithOneListener) {
  Own(2);
  UserData::SetMoney(100);
  OpenShop();
  Tap("Canvas/FramesWindow/Panel/Header/CloseButton");
  EXPECT_FALSE(framesWindow->ActiveSelf());
  Show(framesWindow);
  EXPECT_EQ(framesWindow->GetComponent<FramesWindow>()->framesParent->GetTransform().ChildCount(), FrameCount());
  EXPECT_EQ(Shop().unLockedBtns.size() + Shop().lockedBtns.size(), static_cast<size_t>(FrameCount()));
  // The event is global, so subscribing again on reopening would handle one tap twice, which the
  // log count below would show as 2.
  EXPECT_EQ(GlobalGameEvents::FrameBtnTouched.ListenerCount(), 1u);
  Tap(Frame(1)->Object().Path());
  EXPECT_EQ(LogCount("TryChooseFrame btn.Locked False"), 1);
  EXPECT_EQ(ChosenFrames(), std::vector<int>{1});
  Tap("Canvas/FramesWindow/Panel/BuyButton");
  EXPECT_EQ(UserData::Money(), 0);  // one buy for one tap
  EXPECT_EQ(Shop().unLockedBtns.size(), 3u);
}

TEST_F(FramesShop, DestroyingTheShopUnsubscribesIt) {
  OpenShop();
  ASSERT_EQ(GlobalGameEvents::FrameBtnTouched.ListenerCount(), 1u);
  // The event outlives the window, so a listener left behind could be called for a destroyed shop.
  world().Destroy(framesWindow);
  t.Step();
  EXPECT_EQ(GlobalGameEvents::FrameBtnTouched.ListenerCount(), 0u);
}

TEST_F(FramesShop, ATapOnThePriceWithoutEnoughCoinsSoundsShakesAndTakesNothing) {
  UserData::SetMoney(60);
  OpenShop();
  SceneObject* buy = world().FindIncludingInactive("Canvas/FramesWindow/Panel/BuyButton");
  AudioSource* error = world().FindIncludingInactive("Canvas/FramesWindow/ErrorSound")->GetComponent<AudioSource>();
  UiRect* rect = buy->GetComponent<UiRect>();
  // Position and colour are read before the tap, because the tap itself runs two frames and the
  // effect has begun by the time it returns.
  const Vec2 rest = rect->anchoredPosition;
  const Color face = buy->GetComponent<Image>()->color;
  Tap(buy);
  EXPECT_EQ(error->PlayCount(), 1);
  EXPECT_EQ(UserData::Money(), 60);
  EXPECT_EQ(CoinsLabel(), "60");
  EXPECT_NE(buy->GetComponent<Image>()->color, face) << "the button flashes";
  bool moved = false;
  // Thirty frames are half a second at 1/60 s each. The button must move more than 5 units
  // sideways within that time and also be back exactly at rest by its end.
  for (int i = 0; i < 30; ++i) {
    t.Step();
    moved = moved || std::abs(rect->anchoredPosition.x - rest.x) > 5;
  }
  EXPECT_TRUE(moved) << "the button shakes";
  EXPECT_EQ(rect->anchoredPosition, rest);
  EXPECT_EQ(buy->GetComponent<Image>()->color, face);

  // With the price covered there is no complaint.
  UserData::SetMoney(100);
  Tap(buy);
  // PlayCount is cumulative, so staying at 1 means the successful buy added no error sound.
  EXPECT_EQ(error->PlayCount(), 1);
  EXPECT_EQ(UserData::Money(), 0);
}

TEST_F(FramesShop, TheChosenFramesCheckBadgeIsNotCutOffByTheScrollView) {
  Own(3);
  OpenShop();
  // Frame 0 is chosen at the start, so going from 2 down to 0 makes each tap a real change of
  // choice.
  for (int i : {2, 1, 0}) {  // the top row, chosen one by one
    Tap(&Frame(i)->Object());
    ASSERT_EQ(ChosenFrames(), std::vector<int>{i});
    const Rect view =
        world().FindIncludingInactive("Canvas/FramesWindow/Panel/FramesView")->GetComponent<UiRect>()->WorldRect();
    FrameBtn* chosen = Frame(i);
    const Rect check = chosen->GetTransform().Find("Outline/Check")->Object().GetComponent<UiRect>()->WorldRect();
    EXPECT_GE(check.x, view.x);
    EXPECT_LE(check.xMax(), view.xMax());
    EXPECT_LE(check.yMax(), view.yMax()) << "frame " << chosen->Index;
  }
}

TEST_F(FramesShop, TheRewardedAdvertSaysWhatItPays) {
  OpenShop();
  const std::string caption =
      world().FindIncludingInactive("Canvas/FramesWindow/Panel/EarnCaption")->GetComponent<Text>()->text;
  // Searches for the number taken from the constant, so changing the reward without the caption
  // fails here while the wording stays free.
  EXPECT_NE(caption.find(std::to_string(FramesWindow::kRewardedCoins)), std::string::npos) << caption;
}

}  // namespace
}  // namespace jig::test
