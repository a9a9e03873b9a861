// The ads controller and its format wrappers over the scripted ad network: start-up order, the
// back-off of failed loads, show requests with and without a loaded advert, reloading after an
// advert is closed or fails to display, the reward line and the singleton rule.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "services/applovin_banner.h"
#include "services/applovin_interstitial.h"
#include "services/applovin_rewarded.h"
#include "services_test_world.h"

namespace jig::test {
namespace {

// An advert format with the names under which the scripted network records its load and show
// calls, so one test body can count them for either format.
struct FormatCase {
  AdFormat format;
  const char* loadOp;
  const char* showOp;
};

const FormatCase kInterstitial{AdFormat::Interstitial, "LoadInterstitial", "ShowInterstitial"};
const FormatCase kRewarded{AdFormat::Rewarded, "LoadRewardedAd", "ShowRewardedAd"};

// GoogleTest picks this up for failure messages, which then show the format's name instead of the
// struct's raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << EnumName(c.format); }

std::string CaseName(const testing::TestParamInfo<FormatCase>& info) { return EnumName(info.param.format); }

// Each TEST_P below runs once per format. A test begins with the first load already under way,
// which is why it can fail or finish a load without asking for one.
class AdsFormat : public testing::TestWithParam<FormatCase> {
 protected:
  void SetUp() override { w.StartScripted(); }

  ScriptedAdNetwork& Net() { return *w.scripted; }
  int Loads() { return Net().Count(GetParam().loadOp); }
  int RetryAttempt() {
    AdsController& c = w.Controller();
    return GetParam().format == AdFormat::Rewarded ? c.rewarded->RetryAttempt() : c.interstitial->RetryAttempt();
  }
  Component& Wrapper() {
    AdsController& c = w.Controller();
    if (GetParam().format == AdFormat::Rewarded) return *c.rewarded.Get();
    return *c.interstitial.Get();
  }
  // Fails the outstanding load and returns the seconds until the wrapper asked again.
  float FailAndTimeReload() {
    const int before = Loads();
    const float failedAt = w.Now();
    EXPECT_TRUE(Net().FailLoad(GetParam().format));
    // A step is 0.25 s here, so the limit of 1000 allows 250 s, well past the longest wait of 64
    // s; a missing reload ends in a failed check, not an endless loop.
    for (int i = 0; i < 1000 && Loads() == before; ++i) w.Step();
    EXPECT_EQ(Loads(), before + 1) << "no reload was asked for";
    // Taken from the network's own record of the call. Quarter seconds are exact in binary, so the
    // callers can compare the delays with plain equality.
    return Net().TimesOf(GetParam().loadOp).back() - failedAt;
  }
  // The callback is passed on for rewarded adverts only; the interstitial call takes none, so it
  // is dropped there.
  void Show(std::function<void()> callback = {}) {
    if (GetParam().format == AdFormat::Rewarded) {
      w.Controller().ShowRewarded(std::move(callback));
    } else {
      w.Controller().ShowInterstitial();
    }
  }
  std::string UnitId() const { return GetParam().format == AdFormat::Rewarded ? kRewardedId : kInterstitialId; }

  ServicesTestWorld w;
};

TEST_P(AdsFormat, SevenFailuresInARowBackOffUpToSixtyFourSeconds) {
  std::vector<float> delays;
  for (int i = 0; i < 7; ++i) delays.push_back(FailAndTimeReload());
  // The wait is 2 to the power of the failure count, with the exponent held at 6: the sixth
  // failure gives 64 s and so does the seventh, while the count itself goes on to 7.
  EXPECT_EQ(delays, (std::vector<float>{2, 4, 8, 16, 32, 64, 64}));
  EXPECT_EQ(RetryAttempt(), 7);
}

TEST_P(AdsFormat, ALoadThatFillsResetsTheBackOff) {
  // These wait 2, 4 and 8 s, so without the reset the failure at the end would wait 16 s instead
  // of 2 s.
  for (int i = 0; i < 3; ++i) FailAndTimeReload();
  ASSERT_TRUE(Net().FinishLoad(GetParam().format));
  EXPECT_EQ(RetryAttempt(), 0);
  // The next load starts when the advert is used: show it and close it.
  Show();
  ASSERT_TRUE(Net().Close(GetParam().format));
  EXPECT_EQ(FailAndTimeReload(), 2.0f);
}

TEST_P(AdsFormat, AtMostOneRetryIsPendingAndItIsTheNamedCall) {
  ASSERT_TRUE(Net().FailLoad(GetParam().format));
  EXPECT_TRUE(Wrapper().IsCallPending(GetParam().loadOp));
  w.Step(4);  // half of the 2 s wait
  EXPECT_TRUE(Wrapper().IsCallPending(GetParam().loadOp));
  // Still only the load from start-up. The next four steps complete the 2 s and the retry becomes
  // the second.
  EXPECT_EQ(Loads(), 1);
  w.Step(4);
  // Without a name this asks about any pending call, so it also shows that the retry did not
  // schedule another.
  EXPECT_FALSE(Wrapper().IsCallPending());
  EXPECT_EQ(Loads(), 2);
  EXPECT_EQ(Net().Calls().back().adUnitId, UnitId());
}

TEST_P(AdsFormat, ShowRequestsWithNothingLoadedDoNothing) {
  AddShowRecorder shown;
  int callbacks = 0;
  auto tryShow = [&] { Show([&] { ++callbacks; }); };

  tryShow();  // the first load is still going on
  ASSERT_TRUE(Net().FailLoad(GetParam().format));
  tryShow();  // waiting for the retry
  // Eight steps make up the 2 s back-off, so the retry has gone out and there is a load to finish.
  w.Step(8);
  ASSERT_TRUE(Net().FinishLoad(GetParam().format));
  Show();  // uses the advert up
  // Forgets the report of the successful show, leaving the list to the request that follows.
  shown.ids.clear();
  tryShow();  // shown already, not closed yet

  // The one show is the deliberate one; none of the three attempts around it reached the network.
  EXPECT_EQ(Net().Count(GetParam().showOp), 1);
  EXPECT_TRUE(shown.ids.empty());
  EXPECT_EQ(callbacks, 0);
}

TEST_P(AdsFormat, ClosingOrFailingToDisplayReloadsAtOnceWithoutTouchingTheRetryCount) {
  // Both passes share one world. The load, show and close at the end of a pass leave a new load
  // outstanding and the retry count at 0, which the next pass starts from.
  for (bool failDisplay : {false, true}) {
    SCOPED_TRACE(failDisplay ? "display failed" : "closed");
    FailAndTimeReload();
    ASSERT_TRUE(Net().FinishLoad(GetParam().format));
    Show();
    const int loads = Loads();
    const float at = w.Now();
    ASSERT_TRUE(failDisplay ? Net().FailDisplay(GetParam().format) : Net().Close(GetParam().format));
    EXPECT_EQ(Loads(), loads + 1);
    // No step lies between the event and this check, so equal times mean the reload was asked for
    // inside the close or display-failure event itself.
    EXPECT_EQ(Net().TimesOf(GetParam().loadOp).back(), at);
    EXPECT_FALSE(Wrapper().IsCallPending());
    EXPECT_EQ(RetryAttempt(), 0);
    // Had the close counted as a failure, this one would wait 4 s.
    EXPECT_EQ(FailAndTimeReload(), 2.0f);
    ASSERT_TRUE(Net().FinishLoad(GetParam().format));
    Show();
    ASSERT_TRUE(Net().Close(GetParam().format));
  }
}

INSTANTIATE_TEST_SUITE_P(Ads, AdsFormat, testing::Values(kInterstitial, kRewarded), CaseName);

TEST(AdsController, StartUpInitializesOnceThenSetsUpInterstitialBannerRewardedAndShowsTheBanner) {
  ServicesTestWorld w;
  AddShowRecorder shown;
  ScriptedAdNetwork& net = *w.scripted;
  // Creating the world has already asked for initialization; its completion is held back until the
  // test calls CompleteInitialization.
  ASSERT_EQ(net.Count("InitializeSdk"), 1);
  EXPECT_EQ(net.SdkKey(), kSdkKey);
  w.Step(3);
  EXPECT_EQ(net.Count("LoadInterstitial"), 0) << "nothing is set up before the SDK is ready";

  // Marks the end of the earlier calls, so the list below holds just what the completion set off,
  // in order.
  const size_t before = net.Calls().size();
  net.CompleteInitialization();
  std::vector<std::string> calls;
  for (size_t i = before; i < net.Calls().size(); ++i)
    calls.push_back(net.Calls()[i].op + " " + net.Calls()[i].adUnitId);
  EXPECT_EQ(calls, (std::vector<std::string>{
                       std::string("LoadInterstitial ") + kInterstitialId,
                       std::string("CreateBanner:BottomCenter ") + kBannerId,
                       std::string("SetBannerBackgroundColor ") + kBannerId,
                       std::string("LoadRewardedAd ") + kRewardedId,
                       std::string("ShowBanner ") + kBannerId,
                   }));
  EXPECT_EQ(net.BannerColors(), (std::vector<Color>{{0, 0, 1, 1}}));
  // Reported once, before the banner has even loaded.
  EXPECT_EQ(shown.ids, (std::vector<std::string>{kBannerId}));
  EXPECT_EQ(w.Controller().interstitial->adUnitId, kInterstitialId);
  EXPECT_EQ(w.Controller().rewarded->adUnitId, kRewardedId);
}

TEST(AdsController, ShowInterstitialReportsTheUnitBeforeAskingTheNetwork) {
  ServicesTestWorld w;
  w.StartScripted();
  ASSERT_TRUE(w.scripted->FinishLoad(AdFormat::Interstitial));
  // Holds the number of shows the network had seen when the listener ran; a single 0 proves one
  // report, made before the show.
  std::vector<int> showsSeenByListener;
  AnalyticsEvents::OnAddShow.Add(&w, [&](const std::string& id) {
    EXPECT_EQ(id, kInterstitialId);
    showsSeenByListener.push_back(w.scripted->Count("ShowInterstitial"));
  });
  w.Controller().ShowInterstitial();
  AnalyticsEvents::OnAddShow.Remove(&w);
  EXPECT_EQ(showsSeenByListener, (std::vector<int>{0}));
  EXPECT_EQ(w.scripted->Count("ShowInterstitial"), 1);
  EXPECT_TRUE(w.scripted->IsShowing(AdFormat::Interstitial));
}

TEST(AdsController, ShowRewardedRunsTheCallbackBeforeReturningAfterShowAndReport) {
  ServicesTestWorld w;
  w.StartScripted();
  ASSERT_TRUE(w.scripted->FinishLoad(AdFormat::Rewarded));
  // The report notes how many shows came before it, so this one list fixes the whole order: show,
  // report, callback. For the interstitial the report comes before the show.
  std::vector<std::string> order;
  AnalyticsEvents::OnAddShow.Add(&w, [&](const std::string& id) {
    order.push_back("report " + id + " after " + std::to_string(w.scripted->Count("ShowRewardedAd")) + " show");
  });
  w.Controller().ShowRewarded([&] { order.push_back("callback"); });
  AnalyticsEvents::OnAddShow.Remove(&w);
  EXPECT_EQ(order, (std::vector<std::string>{std::string("report ") + kRewardedId + " after 1 show", "callback"}));
  // Closing early changes nothing: the callback has run already, once.
  ASSERT_TRUE(w.scripted->Close(AdFormat::Rewarded));
  EXPECT_EQ(order.size(), 2u);
}

TEST(AdsController, EarnedRewardIsLoggedWithAmountAndLabelOnly) {
  ServicesTestWorld w;
  w.StartScripted();
  ASSERT_TRUE(w.scripted->FinishLoad(AdFormat::Rewarded));
  int callbacks = 0;
  w.Controller().ShowRewarded([&] { ++callbacks; });
  ASSERT_TRUE(w.scripted->GrantReward({"Coins", 300}));
  EXPECT_TRUE(w.log.Contains("Rewarded user: 300 Coins"));
  // The callback already ran inside ShowRewarded; granting the reward must not run it a second
  // time.
  EXPECT_EQ(callbacks, 1);
}

// A menu-like scene that carries its own controller and is kept across loads, as a game would
// set it up without the services factory.
void BuildControllerScene(World& world) {
  SceneObject* holder = world.CreateObject("AdsHolder");
  // The object stays inactive while the components are added and linked, and is switched on last,
  // when the controller has its three wrappers.
  holder->SetActive(false);
  auto* c = holder->AddComponent<AdsController>();
  c->interstitial = holder->AddComponent<ApplovinInterstitial>();
  c->banner = holder->AddComponent<ApplovinBanner>();
  c->rewarded = holder->AddComponent<ApplovinRewarded>();
  c->InterstitialID = kInterstitialId;
  world.DontDestroyOnLoad(holder);
  holder->SetActive(true);
}

TEST(AdsController, ASecondControllerLeavesTheFirstInPlaceAndTheSdkIsInitializedOnce) {
  for (bool insideFrame : {false, true}) {
    SCOPED_TRACE(insideFrame ? "scene loaded during a frame" : "scene loaded between frames");
    // A new world for each pass. It is destroyed at the end of the loop body, which is what the
    // check after the loop relies on.
    World world(WorldOptions{.seed = 1});
    ScriptedAdNetwork& net = world.Service<AdNetworkService>().Install(std::make_unique<ScriptedAdNetwork>(world));
    world.RegisterScene(0, BuildControllerScene);
    world.LoadSceneNow(0);
    AdsController* first = AdsController::instance.Get();
    ASSERT_NE(first, nullptr);

    if (insideFrame) {
      // This load is only requested here and takes place within the following step, whereas
      // LoadSceneNow acts at once between frames.
      world.LoadScene(0);
      world.Step(0.25f);
    } else {
      world.LoadSceneNow(0);
    }
    world.Step(0.25f);
    EXPECT_EQ(AdsController::instance.Get(), first);
    EXPECT_EQ(world.FindObjectsOfType<AdsController>().size(), 1u);
    EXPECT_EQ(net.Count("InitializeSdk"), 1);
    EXPECT_EQ(net.Count("SetSdkKey"), 1);

    // Set-up happens once too: one listener per format event.
    net.CompleteInitialization();
    // If the second controller had left a listener behind, completion would start two loads and
    // show the banner twice.
    EXPECT_EQ(net.Count("LoadInterstitial"), 1);
    EXPECT_EQ(net.Count("ShowBanner"), 1);
  }
  EXPECT_EQ(AdsController::instance.Get(), nullptr) << "a destroyed controller is not the instance";
}

TEST(AdsController, TheServicesFactoryMakesOneObjectThatOutlivesSceneLoads) {
  ServicesTestWorld w;
  w.world.RegisterScene(1, [](World& world) { world.CreateObject("LevelRoot"); });
  w.world.LoadSceneNow(1);
  // A second call to the factory hands back the existing object instead of making another.
  EXPECT_EQ(CreateServicesObject(w.world, TestServicesSettings()), w.services);
  w.world.LoadScene(1);
  w.Step(2);
  ASSERT_NE(AdsController::instance.Get(), nullptr);
  EXPECT_EQ(&AdsController::instance->Object(), w.services);
  EXPECT_EQ(w.world.FindObjectsOfType<AdsController>().size(), 1u);
}

}  // namespace
}  // namespace jig::test
