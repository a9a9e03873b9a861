// When a resting frame loop steps again: at once (at the display's pace) while anything moves,
// after a short look-again interval while conditions are waited on, when the nearest timer falls due,
// and otherwise only at the idle tick. The world's part is read from its tweens, routines, delayed
// calls and requests.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/run/frame_demand.h"
#include "engine/run/tween_helpers.h"
#include "support/core_test_support.h"

namespace jig::test {
namespace {

// Two halves are checked apart: SecondsUntilNextFrame turns hand-filled demands into a wait,
// without a world, and ReadFrameDemand fills the demand from a world that is stepped. The world
// test adds its tween, delayed call and routines one after another. Earlier work may still be
// pending when later work is checked, so the order of its steps matters.
TEST(FrameDemand, AnythingThatMovesAsksForTheNextFrame) {
  const RestPace pace{.pollSeconds = 0.05, .idleSeconds = 0.25};
  EXPECT_DOUBLE_EQ(SecondsUntilNextFrame({}, pace), 0.25) << "nothing pending: the idle tick";
  const struct {
    const char* what;
    std::function<void(FrameDemand&)> set;
    double expected;
  } cases[] = {
      {"input", [](FrameDemand& d) { d.inputArrived = true; }, 0},
      {"a changed picture", [](FrameDemand& d) { d.pictureChanged = true; }, 0},
      {"a tween", [](FrameDemand& d) { d.tweensRunning = true; }, 0},
      {"a routine frame by frame", [](FrameDemand& d) { d.routineEveryFrame = true; }, 0},
      {"a download", [](FrameDemand& d) { d.requestsInFlight = true; }, 0},
      {"a waited condition", [](FrameDemand& d) { d.conditionsWaiting = true; }, 0.05},
      {"a timer soon", [](FrameDemand& d) { d.nextTimer = 0.01; }, 0.01},
      {"a timer late", [](FrameDemand& d) { d.nextTimer = 30.0; }, 0.25},
      {"a timer overdue", [](FrameDemand& d) { d.nextTimer = -1.0; }, 0},
      {"a condition and a nearer timer",
       [](FrameDemand& d) {
         // The condition alone would give 0.05 and the timer gives 0.02; the smaller wait wins.
         d.conditionsWaiting = true;
         d.nextTimer = 0.02;
       },
       0.02},
  };
  for (const auto& c : cases) {
    // A fresh demand for each row, so no flag from an earlier row can shorten the wait.
    FrameDemand demand;
    c.set(demand);
    EXPECT_DOUBLE_EQ(SecondsUntilNextFrame(demand, pace), c.expected) << c.what;
  }
}

class FrameDemandWorld : public StepWorld {};

TEST_F(FrameDemandWorld, TheWorldSaysWhatItWaitsFor) {
  SceneObject* object = world.CreateObject("holder");
  auto* host = object->AddComponent<Recorder>(&journal, "host");
  Steps(1);
  EXPECT_FALSE(ReadFrameDemand(world).tweensRunning);
  EXPECT_DOUBLE_EQ(SecondsUntilNextFrame(ReadFrameDemand(world)), RestPace{}.idleSeconds) << "a world at rest";

  MoveTo(*object, {1, 0, 0}, 0.1f);
  EXPECT_TRUE(ReadFrameDemand(world).tweensRunning);
  // The tween lasts about six frames of 1/60 s; ten leave a margin.
  Steps(10);
  EXPECT_FALSE(ReadFrameDemand(world).tweensRunning) << "the tween ended";

  host->RegisterCall("Ping", [] {});
  host->CallLater("Ping", 2.0f);
  // ASSERT rather than EXPECT, because the next line dereferences the optional.
  ASSERT_TRUE(ReadFrameDemand(world).nextTimer);
  EXPECT_NEAR(*ReadFrameDemand(world).nextTimer, 2.0, 1e-6);

  bool flag = false;
  // The flag comes in as a parameter, not a capture: the closure is a temporary that dies after
  // this statement, while the coroutine keeps its parameters. The flag itself must outlive the
  // wait.
  host->StartRoutine([](bool& flag) -> Routine { co_await WaitUntil{[&flag] { return flag; }}; }(flag));
  EXPECT_TRUE(ReadFrameDemand(world).conditionsWaiting);
  EXPECT_FALSE(ReadFrameDemand(world).routineEveryFrame);
  flag = true;
  Steps(1);
  EXPECT_FALSE(ReadFrameDemand(world).conditionsWaiting) << "the routine ended";

  host->StartRoutine([]() -> Routine { co_await Seconds{0.5f}; }());
  ASSERT_TRUE(ReadFrameDemand(world).nextTimer);
  // The call is still about 1.98 s away, so 0.5 shows that the nearest timer is reported.
  EXPECT_NEAR(*ReadFrameDemand(world).nextTimer, 0.5, 1e-6) << "a timed wait is nearer than the call";

  // This routine never ends by itself, so it comes last.
  host->StartRoutine([]() -> Routine {
    for (;;) co_await NextFrame{};
  }());
  EXPECT_TRUE(ReadFrameDemand(world).routineEveryFrame);
}

}  // namespace
}  // namespace jig::test
