// The simulated ad network under the real ads controller: fill delay, failing loads on command,
// the banner at the bottom centre, full-screen adverts that block the game's input, count down,
// offer a close button read from the raw pointer, and the reward at the end of the countdown.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/input/pointer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_rect.h"
#include "services/sdk/ad_overlay.h"
#include "services/services_driver.h"
#include "services_test_world.h"

namespace jig::test {
namespace {

// Runs each test over the simulated network. The constructor steps nothing, so a test begins
// before the network is up and usually takes one step first.
class AdsSimulated : public testing::Test {
 protected:
  AdsSimulated() : w(ServicesTestWorld::Network::Simulated) {}

  SimulatedAdNetwork& Net() { return *w.simulated; }
  // Steps until the condition holds; the seconds it took, or -1 after a minute.
  float StepUntil(const std::function<bool()>& condition) {
    // The condition is asked before each step, so one that already holds gives 0, and once more
    // after the last step. 240 steps of 0.25 s make the minute.
    const float start = w.Now();
    for (int i = 0; i < 240; ++i) {
      if (condition()) return w.Now() - start;
      w.Step();
    }
    return condition() ? w.Now() - start : -1;
  }
  bool InterstitialReady() { return Net().IsInterstitialReady(kInterstitialId); }
  bool RewardedReady() { return Net().IsRewardedAdReady(kRewardedId); }
  void Tap(Vec2 screen) {
    Pointer& pointer = Pointer::Of(w.world);
    // Press and release get a frame each, so a tap uses up 0.5 s of any running countdown.
    pointer.QueueEvent({PointerEventType::Down, screen});
    w.Step();
    pointer.QueueEvent({PointerEventType::Up, screen});
    w.Step();
  }

  ServicesTestWorld w;
};

TEST_F(AdsSimulated, TheBannerIsReportedOnceAtStartUpAndDrawnAtTheBottomCentreOnceFilled) {
  w.Step();
  ASSERT_TRUE(Net().IsInitialized());
  int bannerShows = 0;
  for (const JournalRow& row : w.Rows()) {
    // The same event also reaches Firebase and GameAnalytics; counting Facebook's rows alone gives
    // one per show.
    if (row.backend == "facebook" && row.name == "Add Show") {
      EXPECT_EQ(row.params["Add ID"], kBannerId);
      ++bannerShows;
    }
  }
  EXPECT_EQ(bannerShows, 1) << "the adapters were subscribed before the network came up";

  SceneObject* banner = Net().Overlay().BannerObject();
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->GetComponent<Image>()->color, (Color{0, 0, 1, 1}));
  const Rect r = banner->GetComponent<UiRect>()->ScreenRect();
  // The screen is 1080 x 1920 with y growing downwards, so 1920 is the bottom edge and 540 the
  // middle.
  EXPECT_FLOAT_EQ(r.y + r.height, 1920);
  EXPECT_FLOAT_EQ(r.x + r.width / 2, 540);
  EXPECT_FLOAT_EQ(r.height, AdOverlay::kBannerHeight);

  SceneObject* creative = w.world.FindIncludingInactive("AdOverlay/Banner/Creative");
  ASSERT_NE(creative, nullptr);
  EXPECT_FALSE(banner->ActiveInHierarchy()) << "no placeholder strip until the banner has loaded";
  EXPECT_FALSE(Net().Overlay().IsBannerSlotOpen());
  EXPECT_EQ(StepUntil([&] { return Net().IsBannerLoaded(); }), Net().Options().fillDelaySeconds);
  EXPECT_TRUE(banner->ActiveInHierarchy());
  EXPECT_TRUE(Net().Overlay().IsBannerSlotOpen());
  EXPECT_TRUE(creative->ActiveInHierarchy());
  ASSERT_NE(creative->GetComponent<Image>()->sprite, nullptr);
  EXPECT_EQ(creative->GetComponent<Image>()->sprite->name, "Ads/house_banner");
  // The creative covers the whole strip, trimmed to its shape, never stretched out of its own.
  const Rect c = creative->GetComponent<UiRect>()->ScreenRect();
  EXPECT_FLOAT_EQ(c.width, r.width);
  EXPECT_FLOAT_EQ(c.height, r.height);
  // The sprite's rect is the part of the texture shown. Its shape matches the strip and its width
  // is the full texture width, so any trimming comes off the height.
  const Rect shown = creative->GetComponent<Image>()->sprite->rect;
  EXPECT_NEAR(shown.width / shown.height, r.width / r.height, 1e-3);
  EXPECT_FLOAT_EQ(shown.width, static_cast<float>(creative->GetComponent<Image>()->sprite->texture->Width()));
}

// In a landscape window the strip is many times wider than the creative: the creative stands whole
// at the strip's height in its middle instead of a thin slice of it across the width.
TEST_F(AdsSimulated, AStripFarWiderThanTheCreativeShowsItWholeInItsMiddle) {
  w.world.SetScreenSize({1280, 720});
  w.Step();
  StepUntil([&] { return Net().IsBannerLoaded(); });
  SceneObject* creative = w.world.FindIncludingInactive("AdOverlay/Banner/Creative");
  ASSERT_NE(creative, nullptr);
  ASSERT_TRUE(creative->ActiveInHierarchy());
  const Rect strip = Net().Overlay().BannerObject()->GetComponent<UiRect>()->ScreenRect();
  const Rect c = creative->GetComponent<UiRect>()->ScreenRect();
  const Sprite& sprite = *creative->GetComponent<Image>()->sprite;
  const float own = static_cast<float>(sprite.texture->Width()) / static_cast<float>(sprite.texture->Height());
  // Checks the premise: the strip's shape must exceed the creative's by more than the trimming
  // limit, otherwise the checks for an untrimmed creative below would not apply.
  ASSERT_GT(strip.width / strip.height, AdOverlay::kMostTrimmedShape * own);
  EXPECT_FLOAT_EQ(sprite.rect.width, static_cast<float>(sprite.texture->Width()));
  EXPECT_FLOAT_EQ(sprite.rect.height, static_cast<float>(sprite.texture->Height()));
  EXPECT_NEAR(c.height, strip.height, 1e-3);
  EXPECT_NEAR(c.width / c.height, own, 1e-3);
  EXPECT_NEAR(c.x + c.width / 2, strip.x + strip.width / 2, 1e-3);
  EXPECT_EQ(Net().Overlay().BannerObject()->GetComponent<Image>()->color, Color::Clear())
      << "the strip's own colour beside the creative";
}

TEST_F(AdsSimulated, FailNextLoadsFailsThatManyLoadsThenTheBackOffBringsAnAdvertIn) {
  w.Step();
  // This first load fills after 1 s. The failures are ordered only afterwards, so they strike the
  // loads that follow the closed advert.
  EXPECT_EQ(StepUntil([&] { return InterstitialReady(); }), 1.0f);
  ASSERT_EQ(RunAdsCommand(w.world, "fail", "2").Error(), "");
  w.Controller().ShowInterstitial();
  ASSERT_EQ(RunAdsCommand(w.world, "close", "").Error(), "");
  // Closed between frames, the advert is reported hidden with the next frame; then
  // fill 1 s, fail; wait 2 s; fill 1 s, fail; wait 4 s; fill 1 s.
  EXPECT_EQ(StepUntil([&] { return InterstitialReady(); }), ServicesTestWorld::kStep + 9.0f);
  // Both ordered failures are used up, and the successful load has left the retry count at 0.
  EXPECT_EQ(Net().LoadsLeftToFail(), 0);
  EXPECT_EQ(w.Controller().interstitial->RetryAttempt(), 0);
}

TEST_F(AdsSimulated, WithFillOffNoAdvertComesUntilFillIsOnAgain) {
  ASSERT_EQ(RunAdsCommand(w.world, "fill", "off").Error(), "");
  // 120 frames of 0.25 s are 30 s, time enough for the rewarded advert to reach at least four
  // retries despite the growing waits.
  w.Step(4 * 30);
  EXPECT_FALSE(InterstitialReady());
  EXPECT_FALSE(RewardedReady());
  EXPECT_FALSE(Net().IsBannerLoaded());
  EXPECT_GE(w.Controller().rewarded->RetryAttempt(), 4);
  int callbacks = 0;
  // With nothing loaded the request is dropped: the callback does not run and no advert appears.
  w.Controller().ShowRewarded([&] { ++callbacks; });
  EXPECT_EQ(callbacks, 0);
  EXPECT_FALSE(Net().ShowingFormat().has_value());

  ASSERT_EQ(RunAdsCommand(w.world, "fill", "on").Error(), "");
  // Greater than 0 rules out both the timeout's -1 and adverts that were ready before fill came
  // back.
  EXPECT_GT(StepUntil([&] { return InterstitialReady() && RewardedReady() && Net().IsBannerLoaded(); }), 0);
}

TEST_F(AdsSimulated, AFullScreenAdvertBlocksTheGameCountsDownAndClosesOnItsButton) {
  w.Step();
  StepUntil([&] { return InterstitialReady(); });
  w.Controller().ShowInterstitial();
  AdOverlay& overlay = Net().Overlay();
  ASSERT_TRUE(overlay.IsFullScreenShown());
  EXPECT_EQ(Net().ShowingFormat(), AdFormat::Interstitial);
  ASSERT_NE(overlay.FullScreenPanel()->GetComponentInChildren<Image>(), nullptr);
  const Rect panel = overlay.FullScreenPanel()->GetComponent<UiRect>()->ScreenRect();
  EXPECT_EQ(panel, (Rect{0, 0, 1080, 1920}));

  int clicks = 0;
  // Keyed by the fixture; the handler holds a reference to the local count, so it is removed below
  // before the test ends.
  Net().Interstitial.OnAdClickedEvent.Add(this, [&](const std::string&, const AdInfo&) { ++clicks; });

  // The game sees nothing of a press while the advert is up.
  Pointer& pointer = Pointer::Of(w.world);
  pointer.QueueEvent({PointerEventType::Down, {540, 900}});
  w.Step();
  // The block hides the press from the filtered state the game reads, while the raw state still
  // carries it for the advert's own buttons.
  EXPECT_TRUE(pointer.RawPressedThisFrame());
  EXPECT_FALSE(pointer.PressedThisFrame());
  pointer.QueueEvent({PointerEventType::Up, {540, 900}});
  w.Step();
  EXPECT_TRUE(overlay.IsFullScreenShown()) << "a tap on the picture does not close it";
  EXPECT_EQ(clicks, 1) << "it is the advert's click";
  Net().Interstitial.OnAdClickedEvent.Remove(this);

  // 0.5 s have gone: 4.5 s are left, shown as 5; the close button is not there yet.
  const Text* count = overlay.CountdownObject()->GetComponentInChildren<Text>();
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->text, "5");
  EXPECT_FALSE(overlay.CloseButtonObject()->ActiveInHierarchy());
  ASSERT_EQ(w.world.FindIncludingInactive("AdOverlay/FullScreenAd/CloseButton"), overlay.CloseButtonObject());
  const Vec2 closeAt = overlay.CloseButtonObject()->GetComponent<UiRect>()->ScreenCenter();
  Tap(closeAt);
  EXPECT_TRUE(overlay.IsFullScreenShown()) << "the close button's corner does nothing before the countdown ends";
  w.Step(2);
  // The tap took 0.5 s and the two frames another 0.5 s: 4.5 - 1 = 3.5 s are left, rounded up to
  // 4.
  EXPECT_EQ(count->text, "4");

  StepUntil([&] { return Net().CountdownSecondsLeft() == 0; });
  w.Step();
  // Button and countdown trade places at zero, so the tap that did nothing before now closes the
  // advert and lifts the input block.
  EXPECT_TRUE(overlay.CloseButtonObject()->ActiveInHierarchy());
  EXPECT_FALSE(overlay.CountdownObject()->ActiveInHierarchy());
  Tap(closeAt);
  EXPECT_FALSE(overlay.IsFullScreenShown());
  EXPECT_FALSE(pointer.IsBlocked());
  EXPECT_FALSE(Net().ShowingFormat().has_value());
  // Closed: the next advert loads straight away.
  EXPECT_EQ(StepUntil([&] { return InterstitialReady(); }), 1.0f);
}

TEST_F(AdsSimulated, ARewardedAdvertGrantsItsRewardWhenTheCountdownEndsNotWhenClosedEarly) {
  w.Step();
  StepUntil([&] { return RewardedReady(); });
  int callbacks = 0;
  w.Controller().ShowRewarded([&] { ++callbacks; });
  // The caller's callback runs at the request; the network's reward is a separate event, followed
  // here through its log line.
  EXPECT_EQ(callbacks, 1);
  ASSERT_EQ(Net().ShowingFormat(), AdFormat::Rewarded);
  EXPECT_TRUE(Pointer::Of(w.world).IsBlocked());
  w.Step(19);  // 4.75 s
  EXPECT_FALSE(w.log.ContainsAny("Rewarded user"));
  // The twentieth quarter second completes the 5 s countdown and grants the reward while the
  // advert is still up.
  w.Step();
  EXPECT_TRUE(w.log.Contains("Rewarded user: 300 Coins"));
  ASSERT_EQ(RunAdsCommand(w.world, "close", "").Error(), "");
  EXPECT_FALSE(Net().ShowingFormat().has_value());

  // Drops the first advert's reward line, which would otherwise be taken for the second's.
  w.log.Clear();
  StepUntil([&] { return RewardedReady(); });
  w.Controller().ShowRewarded([&] { ++callbacks; });
  // Closed after 1 s of 5. The 10 s stepped afterwards are twice the countdown, so a reward still
  // pending would show up.
  w.Step(4);
  ASSERT_EQ(RunAdsCommand(w.world, "close", "").Error(), "");
  w.Step(40);
  EXPECT_FALSE(w.log.ContainsAny("Rewarded user"));
  EXPECT_EQ(callbacks, 2) << "the caller's reward ran at the show request all the same";
}

// Index in the frame's draw list of the first quad drawn for `object`; -1 when none is.
int QuadIndexOf(const DrawList& list, const SceneObject& object) {
  // Commands are painted in list order, so a higher index lies on top. Other command kinds are
  // passed over.
  for (size_t i = 0; i < list.commands.size(); ++i) {
    const auto* quad = std::get_if<QuadCmd>(&list.commands[i]);
    if (quad && quad->sourceId == object.InstanceId()) return static_cast<int>(i);
  }
  return -1;
}

TEST_F(AdsSimulated, TheAdvertIsDrawnOverEveryGameCanvas) {
  SceneObject* game = CreateCanvas(w.world, "GameCanvas", 500);
  SceneObject* panel = CreateUiObject(w.world, "Panel", game);
  panel->GetComponent<UiRect>()->SetStretch();
  panel->AddComponent<Image>(nullptr, Color::White());
  w.Step();
  StepUntil([&] { return InterstitialReady() && Net().IsBannerLoaded(); });

  DrawList before;
  BuildUiDrawList(w.world, before);
  const SceneObject* banner = Net().Overlay().BannerObject();
  ASSERT_GE(QuadIndexOf(before, *banner), 0);
  EXPECT_GT(QuadIndexOf(before, *banner), QuadIndexOf(before, *panel));

  w.Controller().ShowInterstitial();
  // No step lies between the show request and this list, so the advert must be in the scene as
  // soon as the call returns.
  DrawList during;
  BuildUiDrawList(w.world, during);
  const SceneObject* picture = w.world.Find("AdOverlay/FullScreenAd/Picture");
  ASSERT_NE(picture, nullptr);
  const int pictureAt = QuadIndexOf(during, *picture);
  ASSERT_GE(pictureAt, 0);
  EXPECT_GT(pictureAt, QuadIndexOf(during, *panel));
  EXPECT_GT(pictureAt, QuadIndexOf(during, *banner));
  // std::get cannot throw here, as QuadIndexOf returns positions of quads only.
  const Texture* texture = std::get<QuadCmd>(during.commands[pictureAt]).texture;
  ASSERT_NE(texture, nullptr);
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(texture->name.rfind("Ads/house_ad_", 0), 0u) << texture->name;
}

TEST_F(AdsSimulated, DriverCommandsAreCheckedBeforeTheyChangeAnything) {
  // Covers an unknown word, empty arguments, a negative count, a number with trailing text, one
  // too large for a 64-bit integer, an argument that close does not take, and an unknown verb.
  const std::vector<std::pair<std::string, std::string>> bad = {{"fill", "maybe"},
                                                                {"fill", ""},
                                                                {"fail", "-1"},
                                                                {"fail", "x"},
                                                                {"fail", "2x"},
                                                                {"fail", ""},
                                                                {"fail", "99999999999999999999"},
                                                                {"close", "now"},
                                                                {"explode", ""}};
  for (const auto& [verb, argument] : bad) {
    EXPECT_FALSE(RunAdsCommand(w.world, verb, argument).Ok()) << verb << " " << argument;
  }
  // Fill is still on and no failure is pending, so "2x" was refused whole, not read as 2.
  EXPECT_TRUE(Net().Fill());
  EXPECT_EQ(Net().LoadsLeftToFail(), 0);
  EXPECT_EQ(RunAdsCommand(w.world, "close", "").Error(), "") << "nothing on screen is not an error";

  // A world without the services object has no simulated network to command, so the call reports
  // an error.
  World bare;
  EXPECT_FALSE(RunAdsCommand(bare, "fill", "on").Ok());
}

}  // namespace
}  // namespace jig::test
