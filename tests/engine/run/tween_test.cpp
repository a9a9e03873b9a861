// Tweens: move and scale follow the quadratic ease-out curve and land exactly on the target at the
// end of the duration (also over many 1/60 s frames), the completion callback runs once, a tween
// dies without its callback with its target, and Kill(true) completes at once.
#include <gtest/gtest.h>

#include "engine/run/tween_helpers.h"
#include "support/core_test_support.h"

namespace jig::test {
namespace {

// Steps worlds frame by frame and compares the transform, the number of completion calls and the
// state of the Tween handle. The curve test runs one set of checks over a table of animations,
// each with its own way to start, set and read; the other tests use the fixture's world to check
// the ending frame, the loss of the target and early kills.
class RunTween : public StepWorld {};

// One row of the curve test. The setter and reader must address the same property that the tween
// drives, or the expected values mean nothing.
struct Animation {
  const char* name;
  std::function<Tween(SceneObject&, Vec3, float)> start;
  std::function<void(Transform&, Vec3)> set;
  std::function<Vec3(const Transform&)> read;
  Vec3 from;
  bool underTurnedParent;  // world positions under a turned parent are only near, not bit-exact
};

// LocalMoveTo also runs under the turned parent but must still end exactly, since local values
// need no conversion. A new row that reads world positions there needs the looser end check, which
// is chosen by name.
const Animation kAnimations[] = {
    {"MoveTo",
     [](SceneObject& o, Vec3 to, float d) { return MoveTo(o, to, d); },
     [](Transform& t, Vec3 v) { t.SetPosition(v); },
     [](const Transform& t) { return t.Position(); },
     {1, 2, 0},
     false},
    {"MoveToUnderParent",
     [](SceneObject& o, Vec3 to, float d) { return MoveTo(o, to, d); },
     [](Transform& t, Vec3 v) { t.SetPosition(v); },
     [](const Transform& t) { return t.Position(); },
     {1, 2, 0},
     true},
    {"LocalMoveTo",
     [](SceneObject& o, Vec3 to, float d) { return LocalMoveTo(o, to, d); },
     [](Transform& t, Vec3 v) { t.SetLocalPosition(v); },
     [](const Transform& t) { return t.LocalPosition(); },
     {-1, 3, 0},
     true},
    {"ScaleTo",
     [](SceneObject& o, Vec3 to, float d) { return ScaleTo(o, to, d); },
     [](Transform& t, Vec3 v) { t.SetLocalScale(v); },
     [](const Transform& t) { return t.LocalScale(); },
     {0.5f, 0.5f, 0.5f},
     false},
};

TEST(RunTweenCurve, OutQuadIsTheDefault) {
  // Ease-out is 1 - (1 - t)²: 0.5 gives 1 - 0.25 = 0.75, and 0.25 gives 1 - 0.5625 = 0.4375.
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.25f), 0.4375f);
  EXPECT_EQ(Evaluate(Ease::OutQuad, 0), 0);
  EXPECT_EQ(Evaluate(Ease::OutQuad, 1), 1);
  EXPECT_EQ(Tween::State{}.ease, Ease::OutQuad);
}

TEST_F(RunTween, FollowsTheCurveAndEndsExactlyOnTheTarget) {
  const Vec3 to{4.3f, -8.7f, 0.1f};
  for (const Animation& a : kAnimations) {
    SCOPED_TRACE(a.name);
    // A world of its own for each row, so tweens and objects of earlier rows play no part.
    World w;
    SceneObject* parent = w.CreateObject("P");
    parent->GetTransform().SetLocalPosition({0.5f, 0, 0});
    if (a.underTurnedParent) parent->GetTransform().SetLocalEulerAngles({0, 0, 33});
    SceneObject* o = w.CreateObject("O", a.underTurnedParent ? &parent->GetTransform() : nullptr);
    // The start value is set before the tween starts, because the expected path is measured from
    // it.
    a.set(o->GetTransform(), a.from);
    int completions = 0;
    Tween tween = a.start(*o, to, 1.0f).OnComplete([&] { ++completions; });
    auto expectAt = [&](float eased) {
      // For MoveTo, x after a quarter of the time is 1 + 3.3 * 0.4375 = 2.44375.
      const Vec3 expected = a.from + (to - a.from) * eased;
      EXPECT_TRUE(NearlyEqual(a.read(o->GetTransform()), expected, 1e-4f)) << "eased " << eased;
    };
    // Quarter seconds are exact in binary, so four of them add up to exactly the duration.
    w.Step(0.25f);
    expectAt(0.4375f);
    w.Step(0.25f);
    expectAt(0.75f);  // halfway in time, three quarters of the way
    w.Step(0.25f);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(tween.IsActive());
    w.Step(0.25f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tween.IsCompleted());
    const Vec3 end = a.read(o->GetTransform());
    // Compared as a string, since == on two char pointers would compare addresses.
    if (a.name == std::string("MoveToUnderParent")) {
      EXPECT_TRUE(NearlyEqual(end, to, 1e-5f));
    } else {
      EXPECT_EQ(end, to) << end.x << "," << end.y << "," << end.z;  // exact: no snapping, no drift
    }
    // Frames past the end would show a second callback or a finished tween still moving the
    // object.
    w.Step(0.25f);
    w.Step(0.25f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(NearlyEqual(a.read(o->GetTransform()), to, 1e-5f));
  }
}

TEST_F(RunTween, EndsOnTheLastFrameOfItsDuration) {
  struct Case {
    float duration;
    int frames;  // at 1/60 s
  };
  // Frames are duration * 60, such as 0.2 * 60 = 12. As 1/60 is not exact in floating point, the
  // summed time can fall just short of the duration; the tween must still not need another frame.
  for (const Case c : {Case{0.2f, 12}, Case{0.5f, 30}, Case{1.0f, 60}, Case{2.0f, 120}, Case{3.0f, 180}}) {
    SCOPED_TRACE(c.duration);
    SceneObject* o = world.CreateObject("O");
    int completions = 0;
    MoveTo(*o, {1, 0, 0}, c.duration).OnComplete([&] { ++completions; });
    Steps(c.frames - 1);
    EXPECT_EQ(completions, 0);
    EXPECT_LT(o->GetTransform().Position().x, 1.0f);
    Steps(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(o->GetTransform().Position().x, 1.0f);
    world.Destroy(o);
  }
}

TEST_F(RunTween, DiesWithItsTargetWithoutTheCallback) {
  struct Case {
    const char* name;
    bool inFrame;  // Destroy asked inside the frame the tween would have ended in
  };
  for (const Case c : {Case{"between frames", false}, Case{"in the last frame", true}}) {
    SCOPED_TRACE(c.name);
    SceneObject* o = world.CreateObject("O");
    int completions = 0;
    Tween tween = ScaleTo(*o, 2.0f, 0.1f).OnComplete([&] { ++completions; });  // six frames
    // One frame short of the end, so the next frame would complete the tween if its target lived.
    Steps(5);
    if (c.inFrame) {
      Recorder* killer = world.CreateObject("K")->AddComponent<Recorder>(&journal, "K");
      killer->onUpdate = [&](Recorder& self) {
        world.Destroy(o);
        // The killer goes too, so its update does not run again with a pointer to a destroyed
        // object.
        world.Destroy(&self.Object());
      };
    } else {
      world.Destroy(o);
    }
    Steps(3);
    EXPECT_EQ(completions, 0);
    // Done means the tween is over in whatever way; completed means it reached its target value.
    EXPECT_TRUE(tween.IsDone());
    EXPECT_FALSE(tween.IsCompleted());
    EXPECT_EQ(Tweens::Of(world).ActiveCount(), 0u);
  }
}

TEST_F(RunTween, KillCompletesOrJustStops) {
  SceneObject* o = world.CreateObject("O");
  int completions = 0;
  Tween tween = MoveTo(*o, {10, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
  Steps(6);
  // After 6 of 60 frames x is near 1.9. No frame runs before the checks, so the jump to 10 and the
  // callback must happen inside Kill.
  tween.Kill(true);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(o->GetTransform().Position(), (Vec3{10, 0, 0}));
  EXPECT_TRUE(tween.IsCompleted());
  // Killing a completed tween again must not repeat the callback.
  tween.Kill(true);
  Steps(60);
  EXPECT_EQ(completions, 1);

  Tween stopped = MoveTo(*o, {0, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
  // Halfway in time from 10 to 0 leaves x near 2.5, clearly apart from the target, so a plain Kill
  // that jumped to the end would show.
  Steps(30);
  const float x = o->GetTransform().Position().x;
  stopped.Kill();
  Steps(60);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(o->GetTransform().Position().x, x);
  EXPECT_GT(x, 0);
  EXPECT_TRUE(stopped.IsDone());
  EXPECT_FALSE(stopped.IsCompleted());

  // KillTweensOf, the way a piece's running move is cut short.
  Tween a = MoveTo(*o, {5, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
  // Finds the tween by its target instead of its handle, and completes it before it has had a
  // single frame.
  Tweens::Of(world).KillTweensOf(o, true);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(o->GetTransform().Position(), (Vec3{5, 0, 0}));
}

}  // namespace
}  // namespace jig::test
