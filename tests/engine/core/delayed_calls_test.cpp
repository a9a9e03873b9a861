// Delayed calls by name: pending until the frame where the delay has passed, then fired once;
// cancelled one by one or all together; unknown names logged, never crashing; a call that
// re-schedules itself (an advert retry) fires once per period; calls die with their component.
#include <gtest/gtest.h>

#include "engine/core/delayed_calls.h"
#include "engine/core/log.h"
#include "support/core_test_support.h"

namespace jig::test {
namespace {

// The three registered calls note the number of the frame they ran in, so the tests can check both
// when a call fired and how often.
class Caller : public Component {
  JIG_COMPONENT(Caller)

 public:
  void OnCreate() override {
    RegisterCall("Ping", [this] { ping.push_back(GetWorld().GetTime().frameCount); });
    RegisterCall("Pong", [this] { pong.push_back(GetWorld().GetTime().frameCount); });
    RegisterCall("Retry", [this] {
      retry.push_back(GetWorld().GetTime().frameCount);
      // Asked while Retry itself is running, so a call must be able to queue its own name again
      // from inside.
      CallLater("Retry", 0.5f);
    });
  }
  std::vector<long long> ping, pong, retry;
};

class RunDelayedCalls : public StepWorld {
 protected:
  Caller* caller = world.CreateObject("C")->AddComponent<Caller>();
};

TEST_F(RunDelayedCalls, FiresOnceAtTheFrameWhereTheDelayHasPassed) {
  struct Case {
    // 0.5 s asked after 20 frames gives 20 + 30 - 1 = 49. A delay of 0 or less cannot fire in a
    // frame already run, so after frames 0 to 4 it fires in frame 5.
    float delay;
    int stepsBefore;  // asked between frames after this many frames
    long long fireFrame;
  };
  // Frame f ends at (f + 1) / 60 s: a call asked at k / 60 s for d s fires in frame k + 60 d - 1.
  const Case cases[] = {{0.5f, 0, 29},    {0.5f, 20, 49}, {0.5f, 300, 329}, {1.0f, 0, 59},
                        {1.0f, 100, 159}, {2.0f, 7, 126}, {0, 5, 5},        {-1, 5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.delay << " s after " << c.stepsBefore << " frames");
    World w;
    Caller* k = w.CreateObject("C")->AddComponent<Caller>();
    for (int i = 0; i < c.stepsBefore; ++i) w.Step(kFrame);
    k->CallLater("Ping", c.delay);
    EXPECT_TRUE(k->IsCallPending("Ping"));
    EXPECT_TRUE(k->IsCallPending());
    EXPECT_FALSE(k->IsCallPending("Pong"));
    // Between frames, frameCount is the number of the frame to run next, so the loop stops just
    // short of fireFrame and the Step after it runs that frame.
    while (w.GetTime().frameCount < c.fireFrame) {
      w.Step(kFrame);
      // The message is only built when the assertion fails, so front() is not called on an empty
      // vector.
      ASSERT_TRUE(k->ping.empty()) << "fired early, in frame " << k->ping.front();
    }
    w.Step(kFrame);
    EXPECT_EQ(k->ping, (std::vector<long long>{c.fireFrame}));
    EXPECT_FALSE(k->IsCallPending("Ping"));
    for (int i = 0; i < 90; ++i) w.Step(kFrame);
    EXPECT_EQ(k->ping.size(), 1u);
  }
}

TEST_F(RunDelayedCalls, CancelOneOrAll) {
  caller->CallLater("Ping", 0.1f);
  caller->CallLater("Pong", 0.1f);
  caller->CancelCall("Ping");
  EXPECT_FALSE(caller->IsCallPending("Ping"));
  EXPECT_TRUE(caller->IsCallPending("Pong"));
  Steps(10);
  EXPECT_TRUE(caller->ping.empty());
  EXPECT_EQ(caller->pong.size(), 1u);

  caller->CallLater("Ping", 0.1f);
  caller->CallLater("Pong", 0.2f);
  // Two Pongs with different delays are asked for, and CancelCalls has to drop both along with the
  // Ping.
  caller->CallLater("Pong", 0.3f);
  caller->CancelCalls();
  EXPECT_FALSE(caller->IsCallPending());
  Steps(30);
  EXPECT_TRUE(caller->ping.empty());
  EXPECT_EQ(caller->pong.size(), 1u);
}

TEST_F(RunDelayedCalls, UnknownNameIsLoggedAndIgnored) {
  LogCapture log;
  caller->CallLater("MostrarNuevoPack", 0.1f);
  EXPECT_FALSE(caller->IsCallPending("MostrarNuevoPack"));
  EXPECT_FALSE(caller->CallByName("EnableControls"));
  Steps(10);
  // The error for CallLater comes first, so an unknown name is reported when the call is asked
  // for, not when it would fire.
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  EXPECT_NE(log.Lines()[0].text.find("MostrarNuevoPack"), std::string::npos);
  EXPECT_NE(log.Lines()[1].text.find("EnableControls"), std::string::npos);
  // A known name runs at once, without a step.
  EXPECT_TRUE(caller->CallByName("Ping"));
  EXPECT_EQ(caller->ping.size(), 1u);
}

TEST_F(RunDelayedCalls, CallThatSchedulesItselfFiresOncePerPeriod) {
  caller->CallLater("Retry", 0);
  Steps(100);
  // Asked inside frame 0, whose time is already 1/60 s, a 0.5 s delay ends in frame 30, not 29 as
  // it would between frames. The next one is due in frame 120, beyond the 100 steps, so it is
  // still pending.
  EXPECT_EQ(caller->retry, (std::vector<long long>{0, 30, 60, 90}));
  EXPECT_TRUE(caller->IsCallPending("Retry"));
}

TEST_F(RunDelayedCalls, CallsDieWithTheirComponent) {
  for (const bool wholeObject : {true, false}) {
    SCOPED_TRACE(wholeObject ? "object destroyed" : "component destroyed");
    Caller* doomed = world.CreateObject("D")->AddComponent<Caller>();
    doomed->CallLater("Ping", 0.5f);
    doomed->CallLater("Retry", 0.1f);
    Recorder* killer = world.CreateObject("K")->AddComponent<Recorder>(&journal, "K");
    // The third of the next three frames, while both calls are still waiting: the shorter delay
    // alone takes six frames.
    const long long killFrame = Frame() + 2;
    killer->onUpdate = [&, killFrame](Recorder&) {
      if (Frame() != killFrame) return;
      if (wholeObject) {
        world.Destroy(&doomed->Object());
      } else {
        world.Destroy(doomed);
      }
    };
    Steps(3);
    EXPECT_EQ(world.Calls().PendingCount(), 0u);
    Steps(60);
    world.Destroy(&killer->Object());
    // Destroying only the component leaves D behind; it has to go too, so that the fixture's C is
    // the one object counted at the end.
    if (!wholeObject) world.Destroy(world.Find("D"));
  }
  EXPECT_EQ(world.ObjectCount(), 1u);
}

}  // namespace
}  // namespace jig::test
