// The win screen on an object tree made here the way a level scene lays it out: hidden, then shown
// once the puzzle is solved. Each enabling must credit exactly one win.
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/input/pointer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "progress/ui_confetti.h"
#include "progress/win_screen.h"
#include "progress_test_world.h"
#include "services/services_test_world.h"
#include "shared/analytics_events.h"

namespace jig::test {
namespace {

// The places where the parts are laid out. The ribbon's x of 35 is deliberately not zero: the
// slide sets x to 0 and takes just y from the layout, which the slide test can tell apart.
constexpr Vec2 kRibbonRest{35, 420};
constexpr Vec2 kShineRest{0, 300};
constexpr Vec2 kCardRest{0, -500};

// A hidden win screen with its labels, buttons, decorations, coin sound and confetti.
WinScreen* MakeWinScreen(World& world) {
  SceneObject* canvas = CreateCanvas(world, "Canvas");
  SceneObject* root = CreateUiObject(world, "WinScreen", canvas);
  // Must come before the component is added. Enabling the screen credits a win, and here its
  // fields are still empty and the values of the level are not set.
  root->SetActive(false);
  auto rect = [&](const char* name, Vec2 at) {
    SceneObject* o = CreateUiObject(world, name, root);
    o->GetComponent<UiRect>()->SetFixed({0.5f, 0.5f}, at, {200, 100});
    return o;
  };
  auto* screen = root->AddComponent<WinScreen>();
  screen->ribbon = rect("Ribbon", kRibbonRest)->GetComponent<UiRect>();
  screen->shine = rect("Shine", kShineRest)->GetComponent<UiRect>();
  screen->card = rect("Card", kCardRest)->GetComponent<UiRect>();
  screen->crystalsCount = rect("Balance", {0, 0})->AddComponent<Text>();
  screen->crystalsCountToAdd = rect("Reward", {0, 100})->AddComponent<Text>();
  SceneObject* next = rect("NextButton", {200, -600});
  next->AddComponent<Image>();
  screen->nextBtn = next->AddComponent<Button>();
  SceneObject* home = rect("HomeButton", {-200, -600});
  home->AddComponent<Image>();
  screen->homeBtn = home->AddComponent<Button>();
  screen->coinSound = root->AddComponent<AudioSource>();
  auto* confetti = rect("Confetti", {0, 200})->AddComponent<UiConfetti>();
  confetti->count = 12;
  screen->confetti = confetti;
  return screen;
}

// Records what the game had already written when the completion event came.
struct CompletionProbe {
  struct Seen {
    int level, money, record, collectionCount;
  };
  CompletionProbe() {
    // The event is static and outlives the probe, and the handler captures this. The registration
    // is therefore keyed by the probe's address, and the destructor removes it.
    AnalyticsEvents::OnLevelCompleted.Add(this, [this](int level) {
      seen.push_back({level, UserData::Money(), UserData::GetLevelInfo(level),
                      UserData::GetImageCollectionCount(UserData::PreviousCollection())});
    });
  }
  ~CompletionProbe() { AnalyticsEvents::OnLevelCompleted.Remove(this); }
  std::vector<Seen> seen;
};

class WinScreenTest : public ProgressWorld {
 protected:
  // The screen is still hidden while these values are set, so the first Show reads them. They lead
  // to the keys LevelInfo4, CollectionCountInfo3 and ImageInfo37 that the tests look up.
  WinScreenTest() : screen(MakeWinScreen(world)) {
    UserData::SetLastLevelPlayed(4);
    UserData::SetPreviousCollection(3);
    UserData::SetPreviousImage(7);
    UserData::CurrentLevelDifficulty = 2;
  }
  // The win is credited inside this call, without a Step. A second win needs a Hide first, so that
  // the screen is enabled anew.
  void Show() { screen->Object().SetActive(true); }
  void Hide() { screen->Object().SetActive(false); }
  std::string Reward() const { return screen->crystalsCountToAdd->text; }
  std::string Balance() const { return screen->crystalsCount->text; }

  WinScreen* screen;
};

// Difficulties 3 and 2 pay 50 and 40; everything else, also values outside 1 to 3, pays 30. The
// balance runs on through the cases: 100, 150, 190, 220, 250, 280, 310.
TEST_F(WinScreenTest, TheRewardFollowsTheDifficulty) {
  struct Case {
    int difficulty, coins;
  } cases[] = {{3, 50}, {2, 40}, {1, 30}, {0, 30}, {4, 30}, {-1, 30}};
  int money = 100;
  UserData::SetMoney(money);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    UserData::CurrentLevelDifficulty = c.difficulty;
    Show();
    money += c.coins;
    EXPECT_EQ(UserData::Money(), money);
    EXPECT_EQ(Reward(), "+" + std::to_string(c.coins));
    EXPECT_EQ(Balance(), std::to_string(money));
    EXPECT_EQ(store->GetInt("LevelInfo4"), c.difficulty);  // written as it is; reads clamp it to 0..3
    Hide();
  }
}

// Difficulty 2 would add 40 coins to a full balance, and the picture is new, so both counters are
// asked to pass the limit. They stay at kMax, and the picture is still marked as collected.
TEST_F(WinScreenTest, AWinAtTheCoinLimitKeepsTheLimit) {
  constexpr int kMax = std::numeric_limits<int>::max();
  UserData::SetMoney(kMax);
  store->SetInt("CollectionCountInfo3", kMax);
  Show();
  EXPECT_EQ(store->GetInt("Money"), kMax);
  EXPECT_EQ(Balance(), std::to_string(kMax));
  EXPECT_EQ(store->GetInt("CollectionCountInfo3"), kMax);
  EXPECT_EQ(store->GetInt("ImageInfo37"), 1);
}

TEST_F(WinScreenTest, AWinRecordsReportsAndCollectsInThatOrder) {
  UserData::SetMoney(100);
  // Must be listening before Show, because the event is sent while the screen is being enabled.
  CompletionProbe probe;
  LogCapture log;
  Show();
  EXPECT_EQ(UserData::Money(), 140);
  EXPECT_EQ(Reward(), "+40");
  EXPECT_EQ(Balance(), "140");
  EXPECT_EQ(store->GetInt("LevelInfo4"), 2);
  EXPECT_TRUE(log.Contains("UserData.LastLevelPlayed 4 UserData.CurrentLevelDifficulty 2"));
  ASSERT_EQ(probe.seen.size(), 1u);
  // Coins and record are in before the report; the collection comes after it.
  EXPECT_EQ(probe.seen[0].level, 4);
  EXPECT_EQ(probe.seen[0].money, 140);
  EXPECT_EQ(probe.seen[0].record, 2);
  // Still 0 at the moment of the event although it reads 1 after Show, which pins the collecting
  // to a point after the report.
  EXPECT_EQ(probe.seen[0].collectionCount, 0);
  EXPECT_EQ(store->GetInt("CollectionCountInfo3"), 1);
  EXPECT_EQ(store->GetInt("ImageInfo37"), 1);
}

TEST_F(WinScreenTest, APictureSolvedTwiceIsCollectedOnceButEveryWinPays) {
  UserData::SetMoney(0);
  Show();
  Step();
  Hide();
  Show();  // a replay of the same picture, won again
  // Two wins at difficulty 2 pay 40 each, from 0 to 80, while the picture counts once.
  EXPECT_EQ(UserData::Money(), 80);
  EXPECT_EQ(store->GetInt("CollectionCountInfo3"), 1);
  EXPECT_EQ(store->GetInt("ImageInfo37"), 1);
  // Another picture of the same collection 3, so the count rises to 2 and the mark goes to
  // ImageInfo32.
  UserData::SetPreviousImage(2);
  Hide();
  Show();
  EXPECT_EQ(store->GetInt("CollectionCountInfo3"), 2);
  EXPECT_EQ(store->GetInt("ImageInfo32"), 1);
}

// With all levels won the current level is 0 again. Its record drops from 3 to 1 even though that
// is worse, so the stars go from 90 to 90 - 3 + 1 = 88.
TEST_F(WinScreenTest, WinningTheFirstLevelAgainReplacesItsRecord) {
  for (int level = 0; level < UserData::kLevelCount; ++level) UserData::SetLevelInfo(level, 3);
  UserData::SetLastLevelPlayed(UserData::CurrentLevel());
  UserData::CurrentLevelDifficulty = 1;
  Show();
  EXPECT_EQ(store->GetInt("LevelInfo0"), 1);
  EXPECT_EQ(UserData::Stars(), 88);
}

TEST_F(WinScreenTest, RibbonAndShineSlideDownFromAboveOnEveryShowing) {
  // An eighth of a second is exact in binary, so three steps add up to 0.375 without rounding
  // error.
  constexpr float kDt = 0.125f;
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    Show();
    for (UiRect* r : {screen->ribbon.Get(), screen->shine.Get()}) {
      EXPECT_EQ(r->anchoredPosition.x, 0);
      EXPECT_EQ(r->anchoredPosition.y, WinScreen::kSlideStartY);
    }
    Step(3, kDt);
    // Quadratic ease-out: at t = 0.375 / 0.7 of the way, 1 - (1 - t)^2 of the distance is covered.
    const float t = 3 * kDt / WinScreen::kSlideSeconds;
    // Here t is about 0.536 and k about 0.784, so the ribbon should be near 1000 - 580 * 0.784 =
    // 545 and the shine near 1000 - 700 * 0.784 = 451.
    const float k = 1 - (1 - t) * (1 - t);
    EXPECT_NEAR(screen->ribbon->anchoredPosition.y, 1000 + (kRibbonRest.y - 1000) * k, 0.01f);
    EXPECT_NEAR(screen->shine->anchoredPosition.y, 1000 + (kShineRest.y - 1000) * k, 0.01f);
    // Six steps make 0.75 seconds, past the 0.7 of the slide. The comparison is exact because the
    // end must be the rest position itself, not a value close to it.
    Step(3, kDt);
    EXPECT_EQ(screen->ribbon->anchoredPosition, (Vec2{0, kRibbonRest.y}));
    EXPECT_EQ(screen->shine->anchoredPosition, (Vec2{0, kShineRest.y}));
    Hide();
  }
}

TEST_F(WinScreenTest, TheCardRisesOnlyOnceNoAdvertCoversTheSolvedPicture) {
  constexpr float kDt = 0.05f;
  Pointer& pointer = Pointer::Of(world);
  pointer.SetBlocked(true);  // an interstitial came up with the win
  Show();
  const float below = kCardRest.y + WinScreen::kCardDropY;
  EXPECT_EQ(screen->card->anchoredPosition.y, below);
  // Two seconds pass while the pointer is blocked, and none of that time may count towards the
  // card's delay.
  Step(40, kDt);
  EXPECT_EQ(screen->card->anchoredPosition.y, below) << "it waits while the advert is on screen";
  pointer.SetBlocked(false);
  // One step short of the delay, so the card must still be at its start.
  Step(static_cast<int>(screen->cardDelaySeconds / kDt) - 1, kDt);
  EXPECT_EQ(screen->card->anchoredPosition.y, below) << "the picture first has a moment of its own";
  // The extra 0.2 seconds cover the last step of the delay and the fraction lost by the cast to
  // int.
  Step(static_cast<int>((WinScreen::kSlideSeconds + 0.2f) / kDt), kDt);
  EXPECT_EQ(screen->card->anchoredPosition, kCardRest);
  // Shown again (never twice in one level, but safe): it rises from below to the same rest.
  Hide();
  Show();
  EXPECT_EQ(screen->card->anchoredPosition.y, below);
  Step(static_cast<int>((screen->cardDelaySeconds + WinScreen::kSlideSeconds + 0.2f) / kDt), kDt);
  EXPECT_EQ(screen->card->anchoredPosition, kCardRest);
}

TEST_F(WinScreenTest, AWinSoundsAndThrowsConfettiThatClearsAway) {
  Show();
  EXPECT_EQ(screen->coinSound->PlayCount(), 1);
  EXPECT_EQ(screen->confetti->LiveCount(), 12);
  // Turns the lifetime in seconds into frames at 60 a second, with two spare frames for rounding
  // and for the removal of the last pieces.
  Step(static_cast<int>(screen->confetti->lifetime * 60) + 2);
  EXPECT_FALSE(screen->confetti->IsPlaying());
  // The pieces are children of the confetti object and must be gone, not just hidden, or each win
  // would leave more of them behind.
  EXPECT_EQ(screen->confetti->GetTransform().ChildCount(), 0);
}

TEST_F(WinScreenTest, NextPlaysOnAtTheSameDifficultyAndHomeGoesToTheMenu) {
  UserData::CurrentLevelDifficulty = 3;
  Show();
  Step();
  EXPECT_EQ(screen->nextBtn->onClick.ListenerCount(), 1);
  EXPECT_EQ(screen->homeBtn->onClick.ListenerCount(), 1);
  Tap(&screen->nextBtn->Object());
  EXPECT_EQ(levelLoads, 1);
  EXPECT_EQ(UserData::CurrentLevelDifficulty, 3);

  // A scene load takes the objects of the scene with it, so the home button is tried on a new
  // screen instead of the one whose next button was tapped.
  WinScreen* again = MakeWinScreen(world);
  again->Object().SetActive(true);
  Step();
  Tap(&again->homeBtn->Object());
  EXPECT_EQ(menuLoads, 1);
}

// With the real ads controller: the interstitial is asked for after the record and the win is
// credited the same whether an advert was loaded or not.
TEST(WinScreenAds, TheWinIsCreditedWhetherOrNotAnInterstitialIsReady) {
  for (const bool loaded : {true, false}) {
    SCOPED_TRACE(loaded);
    ServicesTestWorld w;
    auto store = std::make_unique<KeyValueStore>(KeyValueStore::Open(std::string(KeyValueStore::kInMemory)).Value());
    UserData::Bind(store.get());
    UserData::ResetRunValues();
    EngineContext::Of(w.world).store = store.get();
    w.StartScripted();
    // Without a finished load the controller has nothing to show, and no show call may reach the
    // scripted ads.
    if (loaded) {
      ASSERT_TRUE(w.scripted->FinishLoad(AdFormat::Interstitial));
    }
    UserData::SetLastLevelPlayed(6);
    UserData::CurrentLevelDifficulty = 1;
    CompletionProbe probe;
    WinScreen* screen = MakeWinScreen(w.world);
    screen->Object().SetActive(true);
    EXPECT_EQ(w.scripted->Count("ShowInterstitial"), loaded ? 1 : 0);
    EXPECT_EQ(w.scripted->IsShowing(AdFormat::Interstitial), loaded);
    EXPECT_EQ(UserData::Money(), 30);
    EXPECT_EQ(UserData::GetLevelInfo(6), 1);
    // The completion event comes exactly once in both runs, so a showing advert neither holds it
    // back nor repeats it.
    ASSERT_EQ(probe.seen.size(), 1u);
    EXPECT_EQ(probe.seen[0].level, 6);
    // The previous collection was never set in this new store, so it reads 0 and the picture is
    // counted there.
    EXPECT_EQ(UserData::GetImageCollectionCount(0), 1);
    // The store dies at the end of this pass, so UserData has to let go of it first.
    UserData::Bind(nullptr);
  }
}

}  // namespace
}  // namespace jig::test
