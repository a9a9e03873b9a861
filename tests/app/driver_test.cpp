/*
 * Feeds text commands to the driver inside the test process and checks the JSON it answers, with
 * no window and no game binary. A command passes through Driver::Handle to FakeHost, which steps a
 * small World for frames and records pointer events and ads commands instead of acting on them.
 * Tests that need objects register and load a scene first, with Counter as a component that ticks
 * and has fields to dump. The line reader is tested apart from the driver, on a string stream.
 */
#include "app/driver.h"

#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/input/keyboard.h"

namespace jig {
namespace {

using nlohmann::json;

class Counter final : public Component {
  JIG_COMPONENT(Counter)
 public:
  int ticks = 0;
  Ref<SceneObject> target;
  void OnUpdate() override { ++ticks; }
  // The names given here are the keys that the dump test looks up under "fields".
  void Describe(Inspector& in) override {
    in.Field("ticks", ticks);
    in.Field("target", target);
  }
};

// A host over a bare World: frames step it, pointer events are recorded.
class FakeHost final : public DriverHost {
 public:
  World world{WorldOptions{.seed = 1}};
  // Points are stored as they reach the host, already converted to screen pixels by the driver.
  std::vector<std::pair<PointerAction, Vec2>> pointer;
  std::string lastAds;

  World& GetWorld() override { return world; }
  // A fixed step of 1/60 s makes the clock predictable: three frames are 0.05 s.
  void AdvanceFrame() override { world.Step(1.0f / 60.0f); }
  void QueuePointer(PointerAction a, Vec2 p) override { pointer.push_back({a, p}); }
  // A scale other than 1 makes a missing or reversed conversion visible: driver 100 becomes screen
  // 50, and screen 1 becomes driver 2.
  Vec2 DriverToScreenScale() const override { return {0.5f, 0.5f}; }
  // World x and y serve directly as screen pixels, so no camera is needed.
  Result<Vec2> ScreenPointOf(SceneObject& o) override {
    return Vec2{o.GetTransform().Position().x, o.GetTransform().Position().y};
  }
  // Fails on purpose, so that a well-formed screenshot command shows how a host's failure becomes
  // an error answer.
  Result<void> Screenshot(const std::string&) override { return Failure{"no pixels here"}; }
  json StoreDump() override { return {{"ints", {{"Money", 30}}}, {"strings", json::object()}}; }
  json AnalyticsRowsSinceLastCall() override { return json::array(); }
  // Accepts every verb and argument, so a refusal of "ads fill maybe" or "ads fail -2" must come
  // from the driver's own checks.
  Result<void> AdsCommand(const std::string& verb, const std::string& arg) override {
    lastAds = verb + " " + arg;
    return {};
  }
  Result<void> SetReachability(const std::string&) override { return {}; }
};

// Parsing throws on anything that is not JSON, so each use also checks the form of the answer.
json Ask(Driver& d, const std::string& line) { return json::parse(d.Handle(line)); }

TEST(AppDriver, FramesAdvanceTheWorldAndReportTheClock) {
  FakeHost host;
  host.world.RegisterScene(0, [](World& w) { w.CreateObject("Box")->AddComponent<Counter>(); });
  host.world.LoadSceneNow(0);
  Driver driver(host);
  const json a = Ask(driver, "frames 3");
  EXPECT_EQ(a["frame"], 3);
  EXPECT_NEAR(a["time"].get<double>(), 0.05, 1e-4);
  EXPECT_EQ(a["scene"], 0);
  EXPECT_EQ(host.world.Find("Box")->GetComponent<Counter>()->ticks, 3);
}

TEST(AppDriver, BadInputAnswersAnErrorAndChangesNothing) {
  FakeHost host;
  Driver driver(host);
  // Covers empty and unknown commands, missing, extra and malformed arguments, and objects that do
  // not exist.
  for (const char* line : {"", "jump", "frames", "frames -1", "frames 1e3", "frames x", "tap 10", "tap a b",
                           "down 1 nan", "dump Nowhere", "tap-object Nowhere", "ads fill maybe", "ads fail -2",
                           "net wifi", "store extra", "screenshot /tmp/x.png", "quit now"}) {
    const json a = Ask(driver, line);
    EXPECT_TRUE(a.contains("error")) << line << " -> " << a.dump();
  }
  // A bad line must be refused before it acts: "tap 10", for example, may not queue a press and
  // then fail.
  EXPECT_EQ(host.world.GetTime().frameCount, 0);
  EXPECT_TRUE(host.pointer.empty());
  EXPECT_FALSE(driver.QuitRequested());
}

TEST(AppDriver, OverLongLinesAreRefusedUnreadAndTheNextLineStillWorks) {
  const std::string huge(Driver::kMaxLineBytes + 1, 'x');
  // The stream holds a normal line, one a byte over the limit, one exactly at it, and a last line
  // without a newline.
  std::istringstream in("frames 1\n" + huge + "\n" + std::string(Driver::kMaxLineBytes, 'y') + "\nquit");
  std::string line;
  EXPECT_EQ(ReadDriverLine(in, line, Driver::kMaxLineBytes), DriverLine::Line);
  EXPECT_EQ(line, "frames 1");
  // The rest of the long line is skipped too; otherwise the next read would return its tail
  // instead of the line of y's.
  EXPECT_EQ(ReadDriverLine(in, line, Driver::kMaxLineBytes), DriverLine::TooLong);
  EXPECT_TRUE(line.empty());
  EXPECT_EQ(ReadDriverLine(in, line, Driver::kMaxLineBytes), DriverLine::Line);  // exactly the limit
  EXPECT_EQ(line.size(), Driver::kMaxLineBytes);
  EXPECT_EQ(ReadDriverLine(in, line, Driver::kMaxLineBytes), DriverLine::Line);  // last, no newline
  EXPECT_EQ(line, "quit");
  EXPECT_EQ(ReadDriverLine(in, line, Driver::kMaxLineBytes), DriverLine::End);

  FakeHost host;
  Driver driver(host);
  // Handle is called directly here, without the reader, so it must cope with an over-long line by
  // itself.
  const std::string answer = driver.Handle("dump " + huge);
  EXPECT_TRUE(json::parse(answer).contains("error"));
  EXPECT_LT(answer.size(), 200u);  // not echoed
  EXPECT_EQ(Ask(driver, "frames 1")["frame"], 1);
}

TEST(AppDriver, TapQueuesDownAndUpInScreenPixelsAroundTwoFrames) {
  FakeHost host;
  Driver driver(host);
  EXPECT_EQ(Ask(driver, "tap 100 200"), json({{"ok", true}}));
  ASSERT_EQ(host.pointer.size(), 2u);
  EXPECT_EQ(host.pointer[0].first, PointerAction::Down);
  EXPECT_EQ(host.pointer[1].first, PointerAction::Up);
  EXPECT_EQ(host.pointer[0].second, (Vec2{50, 100}));
  // The tap ran these frames itself; no frames command was sent.
  EXPECT_EQ(host.world.GetTime().frameCount, 2);
}

TEST(AppDriver, KeysArriveNextFrameUnderThePlatformsNamesWithTheirModifiers) {
  FakeHost host;
  Driver driver(host);
  const Keyboard& keys = Keyboard::Of(host.world);
  for (const char* line : {"key Tab", "key ctrl+z", "key Shift+Ctrl+z", "key Keypad Enter"}) {
    EXPECT_EQ(Ask(driver, line), json({{"ok", true}})) << line;
  }
  // Keys wait for the next frame, so none counts as pressed yet.
  EXPECT_TRUE(keys.KeysPressedThisFrame().empty());
  Ask(driver, "frames 1");
  // The order of arrival is kept. Names are normalised: "Shift+Ctrl+z" becomes "ctrl+shift+Z",
  // with the modifiers in a fixed order and the letter in upper case.
  EXPECT_EQ(keys.KeysPressedThisFrame(),
            (std::vector<std::string>{"Tab", "ctrl+Z", "ctrl+shift+Z", "Keypad Enter"}));
  EXPECT_TRUE(keys.Pressed("ctrl+shift+z"));
  // Modifiers must match exactly: z was pressed only together with others, so plain z does not
  // count.
  EXPECT_FALSE(keys.Pressed("z"));
  Ask(driver, "frames 1");
  EXPECT_TRUE(keys.KeysPressedThisFrame().empty());
  for (const char* line : {"key", "key ctrl+", "key ctrl+shift+"}) EXPECT_TRUE(Ask(driver, line).contains("error")) << line;
}

TEST(AppDriver, DumpGivesFieldsUnderTheirNamesAndReferencesAsPaths) {
  FakeHost host;
  host.world.RegisterScene(0, [](World& w) {
    SceneObject* root = w.CreateObject("Grid");
    SceneObject* piece = w.CreateObject("2:0", &root->GetTransform());
    piece->GetTransform().SetLocalPosition({1, 2, 3});
    // The reference should appear in the dump as the path "Grid/2:0", not as a nested object.
    root->AddComponent<Counter>()->target = piece;
  });
  host.world.LoadSceneNow(0);
  Driver driver(host);
  const json d = Ask(driver, "dump Grid");
  ASSERT_EQ(d["roots"].size(), 1u);
  const json& grid = d["roots"][0];
  EXPECT_EQ(grid["components"][0]["type"], "Counter");
  EXPECT_EQ(grid["components"][0]["fields"]["target"], "Grid/2:0");
  EXPECT_EQ(grid["children"][0]["path"], "Grid/2:0");
  EXPECT_EQ(grid["children"][0]["localPosition"], json({1, 2, 3}));
  const json s = Ask(driver, "screen-of Grid/2:0");
  // The parent stays at the origin, so local x 1 is also world x 1; dividing by the scale of 0.5
  // gives 2.
  EXPECT_EQ(s["x"], 2.0);  // world x 1 at half scale
}

TEST(AppDriver, LogsAreAnsweredOnceAndStoreAndAdsAreForwarded) {
  FakeHost host;
  Driver driver(host);
  Log::Info("first line");
  Log::Warning("second line");
  const json l = Ask(driver, "logs");
  // The count is exact, so nothing else may be logged between creating the driver and asking.
  ASSERT_EQ(l["lines"].size(), 2u);
  EXPECT_EQ(l["lines"][1], json({{"level", "warning"}, {"text", "second line"}}));
  EXPECT_TRUE(Ask(driver, "logs")["lines"].empty());
  EXPECT_EQ(Ask(driver, "store")["ints"]["Money"], 30);
  EXPECT_EQ(Ask(driver, "ads fail 3"), json({{"ok", true}}));
  EXPECT_EQ(host.lastAds, "fail 3");
  EXPECT_EQ(Ask(driver, "quit"), json({{"ok", true}}));
  // Quitting is only a flag: the command is answered like any other, and the driver's owner
  // decides when to stop.
  EXPECT_TRUE(driver.QuitRequested());
}

}  // namespace
}  // namespace jig
