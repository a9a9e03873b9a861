// The analytics fan-out: the adapters' life cycle (initialization at creation or on the first
// frame, subscription order, unsubscription), the mapping of every hub event to every back-end as
// the journal records it, the log lines, and a back-end whose initialization throws.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/scene_object.h"
#include "services/amplitude_analytics.h"
#include "services/facebook_analytics.h"
#include "services/fireb_analytics.h"
#include "services/ga_analytics.h"
#include "services_test_world.h"

namespace jig::test {
namespace {

using nlohmann::json;

// One journal row cut down to what the tests compare. The default equality goes member by member,
// so an absent value differs from 0.0: for level 0 Facebook's call must carry 0.0 and Firebase's
// none. Numbers inside params compare by value across JSON number types, so 3 equals 3.0 here.
struct Call {
  std::string backend, op, name;
  std::optional<double> value = std::nullopt;
  json params = json::object();
  bool operator==(const Call&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Call's namespace; it
// makes a failed comparison of calls readable.
void PrintTo(const Call& c, std::ostream* os) {
  *os << c.backend << " " << c.op << " \"" << c.name << "\" value=" << (c.value ? std::to_string(*c.value) : "none")
      << " " << c.params.dump();
}

// Rows before `from` are dropped; a `from` at or past the end gives an empty list.
std::vector<Call> CallsOf(const std::vector<JournalRow>& rows, size_t from = 0) {
  std::vector<Call> out;
  for (size_t i = from; i < rows.size(); ++i)
    out.push_back({rows[i].backend, rows[i].op, rows[i].name, rows[i].value, rows[i].params});
  return out;
}

std::vector<std::string> InfoLines(const LogCapture& log) {
  std::vector<std::string> out;
  for (const LogLine& l : log.Lines()) {
    if (l.level == LogLevel::Info) out.push_back(l.text);
  }
  return out;
}

// Where `text` first appears among the info lines; -1 when it does not.
int LineIndex(const LogCapture& log, const std::string& text) {
  const auto lines = InfoLines(log);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == text) return static_cast<int>(i);
  }
  return -1;
}

// Starts each test with the adapters subscribed, the ad network initialized and the log empty, so
// a test sees only what its own events cause.
class AnalyticsFanOut : public testing::Test {
 protected:
  void SetUp() override {
    w.StartScripted();
    w.Step();  // Facebook's initialization completes
    // Taken after start-up has written its rows; NewCalls and the fixed offsets in the tests count
    // from here. Clearing the log does not touch the journal.
    startRows = w.Rows().size();
    w.log.Clear();
  }
  std::vector<Call> NewCalls() const { return CallsOf(w.Rows(), startRows); }

  ServicesTestWorld w;
  size_t startRows = 0;
};

TEST_F(AnalyticsFanOut, EveryEventReachesEveryBackEndAsItsOwnCall) {
  const std::string id = kInterstitialId;
  struct Case {
    std::function<void()> raise;
    std::vector<Call> expected;
    std::string logLine;
    std::string amplitudeLine = {};  // the Amplitude SDK's own logging, when it is sent anything
  };
  // Expected rows stand in listener order: Facebook, Firebase, GameAnalytics, Amplitude. The
  // advert case has three rows, as Amplitude gets no call for it, yet its adapter still logs the
  // base line.
  const std::vector<Case> cases = {
      {[] { AnalyticsEvents::OnLevelStart.Raise(0); },
       {{"facebook", "logAppEvent", "level Start", 0.0},
        {"firebase", "logEvent", "level_start", std::nullopt, {{"level", 0}}},
        {"gameanalytics", "progression", "Level_0", std::nullopt, {{"status", "Start"}, {"progression02", "Start"}}},
        {"amplitude", "logEvent", "Level Start", std::nullopt, {{"Level", 0}}}},
       "OnLevelStart Services, level 0",
       "Amplitude: logged event Level Start"},
      {[] { AnalyticsEvents::OnLevelCompleted.Raise(0); },
       {{"facebook", "logAppEvent", "level Complete", 0.0},
        {"firebase", "logEvent", "level_end", std::nullopt, {{"level", 0}}},
        {"gameanalytics", "progression", "Level_0", std::nullopt, {{"status", "Complete"}}},
        {"amplitude", "logEvent", "Level Complete", std::nullopt, {{"Level", 0}}}},
       "OnLevelCompleted Services, level 0",
       "Amplitude: logged event Level Complete"},
      {[] { AnalyticsEvents::OnLevelStart.Raise(17); },
       {{"facebook", "logAppEvent", "level Start", 17.0},
        {"firebase", "logEvent", "level_start", std::nullopt, {{"level", 17}}},
        {"gameanalytics", "progression", "Level_17", std::nullopt, {{"status", "Start"}, {"progression02", "Start"}}},
        {"amplitude", "logEvent", "Level Start", std::nullopt, {{"Level", 17}}}},
       "OnLevelStart Services, level 17",
       "Amplitude: logged event Level Start"},
      {[] { AnalyticsEvents::OnLevelCompleted.Raise(29); },
       {{"facebook", "logAppEvent", "level Complete", 29.0},
        {"firebase", "logEvent", "level_end", std::nullopt, {{"level", 29}}},
        {"gameanalytics", "progression", "Level_29", std::nullopt, {{"status", "Complete"}}},
        {"amplitude", "logEvent", "Level Complete", std::nullopt, {{"Level", 29}}}},
       "OnLevelCompleted Services, level 29",
       "Amplitude: logged event Level Complete"},
      {[id] { AnalyticsEvents::OnAddShow.Raise(id); },
       {{"facebook", "logAppEvent", "Add Show", 1.0, {{"Add ID", id}}},
        {"firebase", "logEvent", "ad_impression", std::nullopt, {{"ad_unit_name", id}}},
        {"gameanalytics",
         "adEvent",
         "Show",
         std::nullopt,
         {{"adType", "Undefined"}, {"adSdkName", "Applovin"}, {"placement", id}}}},
       "OnAddShow Services, add ID " + id},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logLine);
    // Marks where this case's rows begin, since the journal keeps growing across cases.
    const size_t before = w.Rows().size();
    w.log.Clear();
    c.raise();
    EXPECT_EQ(CallsOf(w.Rows(), before), c.expected);
    // The base line comes once from each of the four adapters, Amplitude included.
    std::vector<std::string> lines(4, c.logLine);
    // Order counts in the comparison: Amplitude's own line follows all four base lines, because
    // its adapter comes last and logs before it sends. A level start gives five info lines, the
    // advert event four.
    if (!c.amplitudeLine.empty()) lines.push_back(c.amplitudeLine);
    EXPECT_EQ(InfoLines(w.log), lines);
  }
}

TEST_F(AnalyticsFanOut, LevelsAreSentAsIntegersWhereTheBackEndTakesOne) {
  AnalyticsEvents::OnLevelStart.Raise(3);
  const std::vector<JournalRow> rows = w.Rows();
  // Offset 1 is Firebase's row and offset 3 Amplitude's. The type is asked for explicitly because
  // JSON equality would accept 3.0 for 3.
  EXPECT_TRUE(rows[startRows + 1].params["level"].is_number_integer());
  EXPECT_TRUE(rows[startRows + 3].params["Level"].is_number_integer());
}

TEST_F(AnalyticsFanOut, DestroyedAdaptersStopListening) {
  w.world.Destroy(w.services);
  // No frame is stepped after Destroy, so the adapters must have unsubscribed by the time it
  // returns. The events are static and outlive the world; a listener left behind would still be
  // called in later tests.
  EXPECT_FALSE(AnalyticsEvents::OnLevelStart.HasListeners());
  EXPECT_FALSE(AnalyticsEvents::OnLevelCompleted.HasListeners());
  EXPECT_FALSE(AnalyticsEvents::OnAddShow.HasListeners());
  AnalyticsEvents::OnLevelStart.Raise(1);
  EXPECT_TRUE(NewCalls().empty());
}

TEST(AnalyticsLifecycle, BackEndsStartInOrderAndAdaptersSubscribeOnTheirFirstFrame) {
  ServicesTestWorld w;
  // Created but not yet on their first frame: events pass them by.
  AnalyticsEvents::OnLevelStart.Raise(5);
  // These six rows come from creation alone: the raised level 5 is absent, and GameAnalytics has
  // no row because it starts later. The 0.0 on isInitialized is the answer "no".
  EXPECT_EQ(CallsOf(w.Rows()), (std::vector<Call>{
                                   {"facebook", "isInitialized", "", 0.0},
                                   {"facebook", "init", ""},
                                   {"firebase", "setAnalyticsCollectionEnabled", "", 1.0},
                                   {"amplitude", "setLogging", "", 1.0},
                                   {"amplitude", "init", "", 1.0},
                                   {"amplitude", "logEvent", "Init"},
                               }));
  w.Step();
  const auto rows = w.Rows();
  // Offset 6 skips the creation rows, leaving the two that the first frame adds. Facebook was
  // asked to init at creation but activates the app only here, after GameAnalytics.
  EXPECT_EQ(CallsOf(rows, 6),
            (std::vector<Call>{{"gameanalytics", "initialize", ""}, {"facebook", "activateApp", ""}}));

  EXPECT_EQ(AnalyticsEvents::OnLevelStart.ListenerCount(), 4u);
  EXPECT_EQ(AnalyticsEvents::OnLevelCompleted.ListenerCount(), 4u);
  EXPECT_EQ(AnalyticsEvents::OnAddShow.ListenerCount(), 4u);

  const int notInitialized = LineIndex(w.log, "Fb is not initialize");
  const int initStart = LineIndex(w.log, "init start");
  const int initializingGa = LineIndex(w.log, "Initializing GA");
  const int activated = LineIndex(w.log, "Fb activate app called");
  EXPECT_GE(notInitialized, 0);
  EXPECT_GE(initStart, 0);
  EXPECT_EQ(initializingGa, initStart + 1) << "\"init start\" comes right before GameAnalytics' own line";
  EXPECT_GT(activated, initializingGa) << "Facebook completes later, on the main thread";
  EXPECT_EQ(w.services->GetComponent<GA_Analytics>()->InitInAwake(), false);
  EXPECT_EQ(w.services->GetComponent<Facebook_Analytics>()->InitInAwake(), true);
}

// A level-like component that reports its level on its first frame, as the level scene does.
class ReportsLevelOnFirstFrame final : public Component {
  JIG_COMPONENT(ReportsLevelOnFirstFrame)
 public:
  void OnStart() override { AnalyticsEvents::OnLevelStart.Raise(3); }
};

TEST(AnalyticsLifecycle, AStartStraightIntoTheLevelSceneIsHeardByEveryBackEnd) {
  ServicesTestWorld w;
  w.world.RegisterScene(1, [](World& world) { world.CreateObject("Level")->AddComponent<ReportsLevelOnFirstFrame>(); });
  // Loaded before any step, so the adapters and the level component meet their first frame
  // together; the adapters must subscribe before the component raises its event, or the list below
  // comes out empty.
  w.world.LoadSceneNow(1);
  w.Step();
  std::vector<std::string> backends;
  for (const JournalRow& row : w.Rows()) {
    // Each back-end words the same event its own way, so four names are matched; GameAnalytics
    // puts the level into the name.
    if (row.name == "level Start" || row.name == "level_start" || row.name == "Level_3" || row.name == "Level Start") {
      backends.push_back(row.backend);
    }
  }
  EXPECT_EQ(backends, (std::vector<std::string>{"facebook", "firebase", "gameanalytics", "amplitude"}));
}

TEST(AnalyticsLifecycle, AFacebookAdapterMadeAfterTheSdkIsUpOnlyActivatesTheApp) {
  ServicesTestWorld w;
  w.Step();
  const size_t before = w.Rows().size();
  SceneObject* late = w.world.CreateObject("LateFacebook");
  late->AddComponent<Facebook_Analytics>();
  EXPECT_GE(LineIndex(w.log, "Fb is initialize"), 0);
  // No frame is stepped, so both rows are written at creation. The value 1.0 means already
  // initialized, and no init row follows.
  EXPECT_EQ(CallsOf(w.Rows(), before),
            (std::vector<Call>{{"facebook", "isInitialized", "", 1.0}, {"facebook", "activateApp", ""}}));
  w.world.Destroy(late);
}

TEST(AnalyticsLifecycle, AThrowingInitializationIsLoggedAndChangesNothingElse) {
  ServicesSettings settings = TestServicesSettings();
  // Twenty characters with capitals and dashes, so both the length and the alphabet break the rule
  // quoted in the log line below.
  settings.amplitudeKey = "NOT-A-KEY-0123456789";
  ServicesTestWorld w(ServicesTestWorld::Network::Scripted, settings);
  w.Step(2);
  EXPECT_TRUE(w.log.Contains("Amplitude: the API key must be 32 lowercase hexadecimal digits"));
  EXPECT_FALSE(w.log.ContainsAny("NOT-A-KEY"));

  const auto startup = CallsOf(w.Rows());
  // Amplitude's Init event is missing, while GameAnalytics and Facebook each start once as usual.
  EXPECT_EQ(std::count(startup.begin(), startup.end(), Call{"amplitude", "logEvent", "Init"}), 0);
  EXPECT_EQ(std::count(startup.begin(), startup.end(), Call{"gameanalytics", "initialize", ""}), 1);
  EXPECT_EQ(std::count(startup.begin(), startup.end(), Call{"facebook", "activateApp", ""}), 1);

  const size_t before = w.Rows().size();
  AnalyticsEvents::OnLevelCompleted.Raise(2);
  const auto after = CallsOf(w.Rows(), before);
  ASSERT_EQ(after.size(), 4u);
  // Row 3 is Amplitude's: the adapter still passes level events on after its initialization
  // failed, so the count stays at four.
  EXPECT_EQ(after[3], (Call{"amplitude", "logEvent", "Level Complete", std::nullopt, {{"Level", 2}}}));
}

TEST(AnalyticsLifecycle, NoKeyEverReachesTheLogWhileTheShownAdUnitDoes) {
  ServicesTestWorld w;
  w.StartScripted();
  w.Step(2);
  // Fills the interstitial, so that showing it raises OnAddShow with its id, which the last check
  // looks for.
  ASSERT_TRUE(w.scripted->FinishLoad(AdFormat::Interstitial));
  w.Controller().ShowInterstitial();
  AnalyticsEvents::OnLevelStart.Raise(0);
  // Without this an empty log would pass the key checks below for the wrong reason.
  ASSERT_FALSE(w.log.Lines().empty());
  for (const char* secret : {kSdkKey, kAmplitudeKey}) EXPECT_FALSE(w.log.ContainsAny(secret)) << secret;
  // Ad unit ids ship in every build and reach the back-ends as they are; the line keeps its text.
  EXPECT_TRUE(w.log.Contains(std::string("OnAddShow Services, add ID ") + kInterstitialId));
}

}  // namespace
}  // namespace jig::test
