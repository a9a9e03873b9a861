// Frame routines: the first step runs inside StartRoutine, NextFrame and Seconds resume on the
// right frame (also after many frames of float time), anything with IsDone() and other routines can
// be awaited, and a routine stops with its owner: destroyed, deactivated, or deactivating itself.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/run/tween_helpers.h"
#include "support/core_test_support.h"

namespace jig::test {
namespace {

class RunRoutine : public StepWorld {
 protected:
  Host* MakeHost(const char* name = "H") { return world.CreateObject(name)->AddComponent<Host>(); }
};

// Sets a flag when the routine's frame is torn down, finished or stopped.
struct Guard {
  bool* gone;
  ~Guard() { *gone = true; }
};

// Records the frame of every step: the running frame, or -1 outside a frame.
Routine Walk(World* w, std::vector<long long>* frames, int waits) {
  auto now = [w] { return w->InFrame() ? w->GetTime().frameCount : -1; };
  frames->push_back(now());
  for (int i = 0; i < waits; ++i) {
    co_await NextFrame{};
    frames->push_back(now());
  }
}

TEST_F(RunRoutine, FirstStepRunsAtOnceAndNextFrameResumesOnTheNextFrame) {
  Recorder* starter = world.CreateObject("S")->AddComponent<Recorder>(&journal, "S");
  std::vector<long long> frames;
  RoutineHandle handle;
  starter->onUpdate = [&](Recorder& self) {
    if (Frame() != 2) return;
    handle = self.StartRoutine(Walk(&world, &frames, 3));
    EXPECT_EQ(frames, (std::vector<long long>{2}));
  };
  Steps(5);
  EXPECT_FALSE(handle.IsDone());
  EXPECT_EQ(frames, (std::vector<long long>{2, 3, 4}));
  Steps(1);
  EXPECT_EQ(frames, (std::vector<long long>{2, 3, 4, 5}));
  EXPECT_TRUE(handle.IsDone());
  EXPECT_EQ(world.Routines().RunningCount(), 0u);

  // Started between frames (as a scene builder does), it resumes in the very next frame.
  frames.clear();
  handle = MakeHost()->StartRoutine(Walk(&world, &frames, 2));
  EXPECT_EQ(frames, (std::vector<long long>{-1}));
  Steps(2);
  EXPECT_EQ(frames, (std::vector<long long>{-1, 6, 7}));
  EXPECT_TRUE(handle.IsDone());
}

Routine WaitSeconds(World* w, float seconds, long long* resumedAt) {
  co_await Seconds{seconds};
  *resumedAt = w->GetTime().frameCount;
}

TEST_F(RunRoutine, SecondsResumeOnTheFirstFrameWhereTheTimeHasPassed) {
  struct Case {
    float seconds;
    long long startFrame;
    long long resumeFrame;
  };
  // At 1/60 s a frame: 0.5 s is 30 frames, 1 s is 60; float time drifts after a few frames.
  const Case cases[] = {{0.5f, 0, 30},    {0.5f, 20, 50},  {0.5f, 200, 230}, {1.0f, 3, 63},
                        {1.0f, 500, 560}, {0.25f, 37, 52}, {0.51f, 10, 41},  {0, 4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s from frame " << c.startFrame);
    Journal j;  // outlives the world
    World w(WorldOptions{.seed = 1});
    j.world = &w;
    long long resumedAt = -1;
    Recorder* r = w.CreateObject("R")->AddComponent<Recorder>(&j, "R");
    r->onUpdate = [&](Recorder& self) {
      if (w.GetTime().frameCount == c.startFrame) self.StartRoutine(WaitSeconds(&w, c.seconds, &resumedAt));
    };
    for (long long f = 0; f < c.resumeFrame + 3; ++f) w.Step(kFrame);
    EXPECT_EQ(resumedAt, c.resumeFrame);
  }
}

struct Flag {
  bool done = false;
  bool IsDone() const { return done; }
};

Routine AwaitFlag(World* w, Flag* flag, long long* resumedAt) {
  co_await *flag;
  *resumedAt = w->GetTime().frameCount;
}

Routine AwaitTween(World* w, SceneObject* target, long long* resumedAt) {
  co_await MoveTo(*target, {1, 0, 0}, 0.1f);  // six frames
  *resumedAt = w->GetTime().frameCount;
}

Routine Wait3Frames() {
  for (int i = 0; i < 3; ++i) co_await NextFrame{};
}

Routine AwaitRoutine(World* w, RoutineHandle other, long long* resumedAt) {
  co_await other;
  *resumedAt = w->GetTime().frameCount;
}

Routine AwaitStarted(Component* owner, World* w, long long* resumedAt) {
  co_await owner->StartRoutine(Wait3Frames());  // a temporary handle
  *resumedAt = w->GetTime().frameCount;
}

TEST_F(RunRoutine, AwaitsAnythingThatIsDone) {
  Host* host = MakeHost();
  Flag flag;
  long long flagResumed = -1, tweenResumed = -1, routineResumed = -1, startedResumed = -1;
  host->StartRoutine(AwaitFlag(&world, &flag, &flagResumed));
  host->StartRoutine(AwaitTween(&world, &host->Object(), &tweenResumed));
  RoutineHandle three = host->StartRoutine(Wait3Frames());
  host->StartRoutine(AwaitRoutine(&world, three, &routineResumed));
  host->StartRoutine(AwaitStarted(host, &world, &startedResumed));
  Steps(4);
  EXPECT_EQ(flagResumed, -1);
  flag.done = true;
  Steps(4);
  EXPECT_EQ(flagResumed, 4);
  // The tween ends in frame 5; tweens advance after the routine pass, so the waiter may see it a frame later.
  EXPECT_GE(tweenResumed, 5);
  EXPECT_LE(tweenResumed, 6);
  EXPECT_TRUE(three.IsDone());
  EXPECT_EQ(routineResumed, 2);  // the awaited routine ends in frame 2, earlier in the same pass
  EXPECT_GE(startedResumed, 2);
  EXPECT_LE(startedResumed, 3);
  EXPECT_TRUE(NearlyEqual(host->GetTransform().Position(), {1, 0, 0}));
}

Routine Forever(bool* gone, int* ticks) {
  Guard guard{gone};
  for (;;) {
    ++*ticks;
    co_await NextFrame{};
  }
}

TEST_F(RunRoutine, StopsWithItsOwner) {
  struct Case {
    const char* name;
    std::function<void(World&, Host&, const RoutineHandle&)> end;
  };
  const Case cases[] = {
      {"object destroyed", [](World& w, Host& h, const RoutineHandle&) { w.Destroy(&h.Object()); }},
      {"component destroyed", [](World& w, Host& h, const RoutineHandle&) { w.Destroy(&h); }},
      {"object deactivated", [](World&, Host& h, const RoutineHandle&) { h.Object().SetActive(false); }},
      {"parent deactivated",
       [](World&, Host& h, const RoutineHandle&) { h.GetTransform().Parent()->Object().SetActive(false); }},
      {"stopped by handle", [](World& w, Host&, const RoutineHandle& r) { w.Routines().Stop(r); }},
      {"all stopped", [](World&, Host& h, const RoutineHandle&) { h.StopAllRoutines(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    SceneObject* parent = w.CreateObject("P");
    Host* host = w.CreateObject("H", &parent->GetTransform())->AddComponent<Host>();
    bool gone = false;
    int ticks = 0;
    RoutineHandle handle = host->StartRoutine(Forever(&gone, &ticks));
    w.Step(kFrame);
    w.Step(kFrame);
    EXPECT_EQ(ticks, 3);
    c.end(w, *host, handle);
    w.Step(kFrame);
    w.Step(kFrame);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(gone);
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(w.Routines().RunningCount(), 0u);
  }
}

TEST_F(RunRoutine, DestroyedInTheFrameStopsAtTheEndOfIt) {
  Host* host = MakeHost();
  bool gone = false;
  int ticks = 0;
  RoutineHandle handle = host->StartRoutine(Forever(&gone, &ticks));
  Recorder* killer = world.CreateObject("K")->AddComponent<Recorder>(&journal, "K");
  killer->onUpdate = [&](Recorder&) {
    if (Frame() != 1) return;
    world.Destroy(&host->Object());
  };
  Steps(1);
  EXPECT_EQ(ticks, 2);
  Steps(1);  // the routine still gets this frame's pass; it is gone at the end of it
  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(gone);
  EXPECT_TRUE(handle.IsDone());
  Steps(2);
  EXPECT_EQ(ticks, 3);
}

class SelfDeactivating : public Component {
  JIG_COMPONENT(SelfDeactivating)

 public:
  Routine Run() {
    Guard guard{&gone};
    co_await NextFrame{};
    Object().SetActive(false);
    ++stepsAfter;  // the rest of this step still runs
    co_await NextFrame{};
    ++stepsAfter;  // never reached
  }
  void OnDisable() override { ++disables; }
  bool gone = false;
  int stepsAfter = 0;
  int disables = 0;
};

TEST_F(RunRoutine, RoutineThatDeactivatesItsOwnObject) {
  auto* c = world.CreateObject("S")->AddComponent<SelfDeactivating>();
  RoutineHandle handle = c->StartRoutine(c->Run());
  Steps(3);
  EXPECT_TRUE(c->gone);
  EXPECT_EQ(c->stepsAfter, 1);
  EXPECT_EQ(c->disables, 1);
  EXPECT_TRUE(handle.IsDone());
  // Active again, a new routine can be started.
  c->Object().SetActive(true);
  c->gone = false;
  handle = c->StartRoutine(c->Run());
  EXPECT_FALSE(handle.IsDone());
}

Routine Hold(std::shared_ptr<int> token) {
  (void)token;
  co_await NextFrame{};
}

TEST_F(RunRoutine, CannotStartOnAnInactiveObject) {
  Host* host = MakeHost();
  host->Object().SetActive(false);
  LogCapture log;
  auto token = std::make_shared<int>(0);
  RoutineHandle handle = host->StartRoutine(Hold(token));
  EXPECT_TRUE(handle.IsDone());
  EXPECT_EQ(token.use_count(), 1);  // the refused routine's frame is freed
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
}

}  // namespace
}  // namespace jig::test
