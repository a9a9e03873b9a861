// Component lifecycle: the order of the hooks across frames, components made during a frame,
// waking on activation, SetActive/SetEnabled, and Destroy at the end of the frame (references
// reading null afterwards, children going with their parent, hooks run exactly once).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "support/core_test_support.h"

namespace jig::test {
namespace {

using Lines = std::vector<std::string>;

// Journal lines in these tests read name.hook@frame, with @out in place of the number for a hook
// that ran between frames.
class CoreLifecycle : public StepWorld {};

// Counts before it waits, so the first tick falls inside StartRoutine: after n frames the count is
// n + 1. The int must outlive the routine.
Routine CountFrames(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await NextFrame{};
  }
}

TEST_F(CoreLifecycle, HooksRunInOrderAndLateComersStartNextFrame) {
  Recorder* a = world.CreateObject("A")->AddComponent<Recorder>(&journal, "A");
  // Create and enable run inside AddComponent, before it returns, so a callback set on the
  // returned pointer is too late for them but in time for start.
  EXPECT_EQ(journal.Take(), (Lines{"A.create@out", "A.enable@out"}));

  Recorder* b = nullptr;
  a->onUpdate = [&](Recorder&) {
    if (Frame() != 1) return;
    // Made during A's update: wakes at once, starts and updates from the next frame.
    b = world.CreateObject("B")->AddComponent<Recorder>(&journal, "B");
    b->onStart = [&](Recorder&) {
      // Made during B's start: the same rule.
      world.CreateObject("C")->AddComponent<Recorder>(&journal, "C");
    };
    b->onUpdate = [&](Recorder&) {
      // Asked for in the middle of frame 3, yet C still updates before A's disable and destroy,
      // because the removal waits for the end of the frame.
      if (Frame() == 3) world.Destroy(&a->Object());
    };
  };
  Steps(5);
  // Within a frame the starts come before the updates, and the updates follow creation order. C is
  // made during the starts of frame 2 but is not added to that round: it starts in frame 3.
  EXPECT_EQ(journal.Take(), (Lines{
                                "A.start@0",
                                "A.update@0",  //
                                "A.update@1",
                                "B.create@1",
                                "B.enable@1",  //
                                "B.start@2",
                                "C.create@2",
                                "C.enable@2",
                                "A.update@2",
                                "B.update@2",  //
                                "C.start@3",
                                "A.update@3",
                                "B.update@3",
                                "C.update@3",  //
                                "A.disable@3",
                                "A.destroy@3",  //
                                "B.update@4",
                                "C.update@4",
                            }));
}

TEST_F(CoreLifecycle, ComponentOnAnInactiveObjectWakesWhenActivated) {
  SceneObject* parent = world.CreateObject("P");
  // Must come before the components are added, or they would wake inside AddComponent.
  parent->SetActive(false);
  SceneObject* kid = world.CreateObject("K", &parent->GetTransform());
  parent->AddComponent<Recorder>(&journal, "P");
  kid->AddComponent<Recorder>(&journal, "K");
  Steps(2);
  EXPECT_TRUE(journal.Take().empty());
  EXPECT_FALSE(kid->ActiveInHierarchy());

  parent->SetActive(true);
  // Not even OnCreate ran while the parent was inactive. On activation the parent's component gets
  // both hooks before the child's gets its first.
  EXPECT_EQ(journal.Take(), (Lines{"P.create@out", "P.enable@out", "K.create@out", "K.enable@out"}));
  Steps(1);
  EXPECT_EQ(journal.Take(), (Lines{"P.start@2", "K.start@2", "P.update@2", "K.update@2"}));
}

TEST_F(CoreLifecycle, DeactivatingAParentDisablesChildrenAndStopsTheirRoutines) {
  SceneObject* parent = world.CreateObject("P");
  SceneObject* kid = world.CreateObject("K", &parent->GetTransform());
  Recorder* k = kid->AddComponent<Recorder>(&journal, "K");
  int ticks = 0;
  RoutineHandle routine = k->StartRoutine(CountFrames(&ticks));
  Steps(2);
  // One tick from StartRoutine and one from each of the two frames.
  EXPECT_EQ(ticks, 3);
  journal.Take();

  parent->SetActive(false);
  EXPECT_EQ(journal.Take(), (Lines{"K.disable@out"}));
  EXPECT_TRUE(routine.IsDone());
  // Only the parent's flag was cleared. The child keeps its own, which is why it comes back when
  // the parent does.
  EXPECT_TRUE(kid->ActiveSelf());
  EXPECT_FALSE(kid->ActiveInHierarchy());
  Steps(2);
  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(journal.Take().empty());

  // Back on: OnEnable again, but neither OnCreate nor OnStart a second time; the routine stays stopped.
  parent->SetActive(true);
  Steps(1);
  EXPECT_EQ(journal.Take(), (Lines{"K.enable@out", "K.update@4"}));
  EXPECT_EQ(ticks, 3);
}

TEST_F(CoreLifecycle, HookThatAddsSiblingsWhileItsParentIsActivated) {
  SceneObject* parent = world.CreateObject("P");
  SceneObject* kid = world.CreateObject("K", &parent->GetTransform());
  Recorder* k = kid->AddComponent<Recorder>(&journal, "K");
  // L follows K in the child list, so activation still has to reach it after K's hook has made the
  // list longer.
  world.CreateObject("L", &parent->GetTransform());
  // K already woke inside AddComponent. Switching the parent off first is what makes the
  // activation below run the onEnable set in between.
  parent->SetActive(false);
  k->onEnable = [&](Recorder&) {
    for (int i = 0; i < 16; ++i) world.CreateObject("Added", &parent->GetTransform());
  };
  parent->SetActive(true);
  // K and L plus the 16 added in the hook. An activation walk that relied on iterators or a count
  // taken before the hook could miss some of them.
  ASSERT_EQ(parent->GetTransform().ChildCount(), 18);
  for (int i = 0; i < 18; ++i) EXPECT_TRUE(parent->GetTransform().Child(i)->Object().ActiveInHierarchy());
}

TEST_F(CoreLifecycle, SetEnabledTogglesEnableAndDisable) {
  Recorder* r = world.CreateObject("R")->AddComponent<Recorder>(&journal, "R");
  Steps(1);
  journal.Take();
  r->SetEnabled(false);
  // Repeating the current state must not run the hook again; the journal below holds a single
  // disable.
  r->SetEnabled(false);
  Steps(1);
  EXPECT_EQ(journal.Take(), (Lines{"R.disable@out"}));
  EXPECT_FALSE(r->IsActiveAndEnabled());
  r->SetEnabled(true);
  r->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(journal.Take(), (Lines{"R.enable@out", "R.update@2"}));

  // Disabled before its first frame: no OnStart until it is enabled.
  Recorder* late = world.CreateObject("L")->AddComponent<Recorder>(&journal, "L");
  late->SetEnabled(false);
  Steps(1);
  // Enable ran inside AddComponent, before the flag could be cleared, so the disable is paired
  // with it. The start stays owed and comes in frame 4, after the second enable.
  EXPECT_EQ(journal.Take(), (Lines{"L.create@out", "L.enable@out", "L.disable@out", "R.update@3"}));
  late->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(journal.Take(), (Lines{"L.enable@out", "L.start@4", "R.update@4", "L.update@4"}));

  // On an inactive object the flag changes but no hook runs; activation honours it.
  late->Object().SetActive(false);
  // Drops the disable caused by SetActive, so that the check below sees only what the flag change
  // and the activation did.
  journal.Take();
  late->SetEnabled(false);
  late->Object().SetActive(true);
  EXPECT_TRUE(journal.Take().empty());
}

TEST_F(CoreLifecycle, DestroyedObjectsReadNullAfterTheFrameButNotBefore) {
  SceneObject* parent = world.CreateObject("P");
  SceneObject* kid = world.CreateObject("K", &parent->GetTransform());
  SceneObject* grandkid = world.CreateObject("G", &kid->GetTransform());
  Recorder* pr = parent->AddComponent<Recorder>(&journal, "P");
  Recorder* kr = kid->AddComponent<Recorder>(&journal, "K");
  Ref<SceneObject> refParent = parent, refKid = kid, refGrandkid = grandkid;
  Ref<Recorder> refParentComponent = pr;
  Ref<Component> refKidComponent = kr;

  // Created last, so it updates after P and K; they still get their own update in frame 1 before
  // being marked.
  Recorder* killer = world.CreateObject("Killer")->AddComponent<Recorder>(&journal, "X");
  // Shows that the checks inside the callback really ran; without it they could be skipped
  // unnoticed.
  bool checkedInFrame = false;
  killer->onUpdate = [&](Recorder&) {
    if (Frame() != 1) return;
    world.Destroy(parent);
    // Still there for the rest of the frame, but marked and no longer found.
    EXPECT_TRUE(refParent && refKid && refGrandkid && refParentComponent && refKidComponent);
    // The mark reaches the whole subtree at once, not just the object passed to Destroy.
    EXPECT_TRUE(grandkid->IsDestroyPending());
    EXPECT_EQ(world.Find("P"), nullptr);
    EXPECT_EQ(world.Find("G"), nullptr);
    checkedInFrame = true;
  };
  Steps(1);
  journal.Take();
  Steps(1);
  EXPECT_TRUE(checkedInFrame);
  EXPECT_FALSE(refParent);
  EXPECT_FALSE(refKid);
  EXPECT_FALSE(refGrandkid);
  EXPECT_FALSE(refParentComponent);
  EXPECT_FALSE(refKidComponent);
  EXPECT_EQ(refKidComponent.Get(), nullptr);
  EXPECT_EQ(world.ObjectCount(), 1u);

  const Lines lines = journal.Take();
  // Only disable before destroy is required for each component. The order between parent and child
  // is left open here.
  for (const char* who : {"P", "K"}) {
    const auto disable = std::find(lines.begin(), lines.end(), std::string(who) + ".disable@1");
    const auto destroy = std::find(lines.begin(), lines.end(), std::string(who) + ".destroy@1");
    EXPECT_NE(disable, lines.end()) << who;
    EXPECT_NE(destroy, lines.end()) << who;
    EXPECT_LT(disable, destroy) << who;
  }
  // The destroyed ones still updated in the frame of the Destroy, before the killer.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "P.update@1"), 1);
  Steps(1);
  // The killer's update is the whole journal, so no hook of the destroyed objects ran a second
  // time.
  EXPECT_EQ(journal.Take(), (Lines{"X.update@2"}));

  // Outside a frame the destruction is immediate.
  SceneObject* now = world.CreateObject("Now");
  Ref<SceneObject> refNow = now;
  world.Destroy(now);
  EXPECT_FALSE(refNow);
}

// The name becomes the last part of the test's name, so it has to be unique and made of letters,
// digits or underscores, as GoogleTest requires.
struct DestroyOrder {
  const char* name;
  bool componentFirst;
};

class CoreLifecycleDestroyTwice : public StepWorld, public ::testing::WithParamInterface<DestroyOrder> {};

// The component is doomed twice, by itself and through its object. Both orders must end in one
// disable and one destroy, since each request alone would bring them about.
TEST_P(CoreLifecycleDestroyTwice, ComponentAndItsObjectInOneFrameGetOneOnDestroy) {
  SceneObject* victim = world.CreateObject("V");
  Recorder* v = victim->AddComponent<Recorder>(&journal, "V");
  Recorder* killer = world.CreateObject("Killer")->AddComponent<Recorder>(&journal, "X");
  killer->onUpdate = [&](Recorder&) {
    if (Frame() != 1) return;
    if (GetParam().componentFirst) {
      world.Destroy(v);
      world.Destroy(victim);
    } else {
      world.Destroy(victim);
      world.Destroy(v);
    }
  };
  Steps(3);
  const Lines lines = journal.Take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "V.disable@1"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "V.destroy@1"), 1);
  EXPECT_EQ(world.ObjectCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(CoreOrders, CoreLifecycleDestroyTwice,
                         ::testing::Values(DestroyOrder{"ComponentFirst", true}, DestroyOrder{"ObjectFirst", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreLifecycle, DestroyingAComponentKeepsItsObject) {
  SceneObject* o = world.CreateObject("O");
  Recorder* gone = o->AddComponent<Recorder>(&journal, "Gone");
  Recorder* kept = o->AddComponent<Recorder>(&journal, "Kept");
  Ref<Recorder> refGone = gone;
  // Runs frame 0 so that both components have started; the journal is then cleared and holds only
  // the frames around the Destroy.
  Steps(1);
  journal.Take();
  kept->onUpdate = [&](Recorder&) {
    if (Frame() != 1) return;
    world.Destroy(gone);
    // Gone was added first, so a lookup that did not pass over doomed components would return it
    // instead.
    EXPECT_EQ(o->GetComponent<Recorder>(), kept);  // a doomed component is no longer found
  };
  Steps(2);
  EXPECT_EQ(journal.Take(),
            (Lines{"Gone.update@1", "Kept.update@1", "Gone.disable@1", "Gone.destroy@1", "Kept.update@2"}));
  EXPECT_FALSE(refGone);
  EXPECT_EQ(o->Components().size(), 1u);
}

// An OnDestroy that destroys another object (a helper it spawned) must not pull the objects
// being torn down from under the sweep, whether in a frame, in a scene load or at shutdown.
TEST(CoreLifecycleCascade, OnDestroyThatDestroysAnotherObject) {
  for (const char* when : {"frame", "scene load", "world end"}) {
    SCOPED_TRACE(when);
    // Declared outside the inner block because in the "world end" case the hooks run in the
    // World's destructor and still write to the journal.
    Journal journal;
    {
      World world;
      journal.world = &world;
      // The scene builds nothing, so the object count after the load must be 0.
      world.RegisterScene(1, [](World&) {});
      SceneObject* owner = world.CreateObject("Owner");
      SceneObject* kid = world.CreateObject("Kid", &owner->GetTransform());
      kid->AddComponent<Recorder>(&journal, "Kid");
      SceneObject* helper = world.CreateObject("Helper");
      helper->AddComponent<Recorder>(&journal, "Helper");
      Ref<SceneObject> refHelper = helper;
      Recorder* o = owner->AddComponent<Recorder>(&journal, "Owner");
      // The Ref is captured by value: at world end the hook runs after the block's later locals
      // are gone, so a reference to refHelper would dangle. The helper may be gone before its
      // owner too, and then the Ref reads null instead of a stale pointer.
      o->onDestroy = [&world, refHelper](Recorder&) { world.Destroy(refHelper.Get()); };
      // A bystander after the helper in creation order, so the sweep has something left to visit
      // once the helper is removed from under it.
      SceneObject* other = world.CreateObject("Other");
      other->AddComponent<Recorder>(&journal, "Other");
      world.Step(kFrame);
      journal.Take();
      if (std::string(when) == "frame") {
        Recorder* killer = world.CreateObject("Killer")->AddComponent<Recorder>(&journal, "X");
        killer->onUpdate = [&](Recorder&) { world.Destroy(owner); };
        // One step only: this is frame 1, hence the "1" in the expected lines. The other two cases
        // destroy between frames and are recorded as "out".
        world.Step(kFrame);
        EXPECT_FALSE(refHelper);
      } else if (std::string(when) == "scene load") {
        world.LoadSceneNow(1);
        EXPECT_FALSE(refHelper);
        EXPECT_EQ(world.ObjectCount(), 0u);
      }
    }
    const Lines lines = journal.Take();
    for (const char* who : {"Owner", "Kid", "Helper"}) {
      // Exactly one: the helper can be reached both by the sweep and by the owner's hook, and must
      // not be torn down twice.
      EXPECT_EQ(std::count(lines.begin(), lines.end(),
                           std::string(who) + ".destroy@" + (std::string(when) == "frame" ? "1" : "out")),
                1)
          << who;
    }
  }
}

// A child taken out of a doomed parent during the frame is not part of the destruction: it stays
// alive under its new parent, which keeps a sound child list.
TEST_F(CoreLifecycle, ChildMovedOutOfADestroyedParentSurvives) {
  SceneObject* parent = world.CreateObject("P");
  SceneObject* kid = world.CreateObject("K", &parent->GetTransform());
  kid->AddComponent<Recorder>(&journal, "K");
  SceneObject* shelter = world.CreateObject("S");
  Ref<SceneObject> refParent = parent, refKid = kid;
  Recorder* mover = world.CreateObject("Mover")->AddComponent<Recorder>(&journal, "M");
  mover->onUpdate = [&](Recorder&) {
    if (Frame() != 1) return;
    world.Destroy(parent);
    // Destroy has already marked the child along with its parent, so moving it out has to take
    // that mark off again.
    kid->GetTransform().SetParent(&shelter->GetTransform(), false);
  };
  Steps(3);
  EXPECT_FALSE(refParent);
  ASSERT_TRUE(refKid);
  EXPECT_FALSE(kid->IsDestroyPending());
  ASSERT_EQ(shelter->GetTransform().ChildCount(), 1);
  EXPECT_EQ(shelter->GetTransform().Child(0), &kid->GetTransform());
  const Lines lines = journal.Take();
  // An update in frame 2, after the parent went at the end of frame 1, shows that the child is
  // still being run and not merely still allocated.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "K.update@2"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "K.destroy@1"), 0);
  EXPECT_EQ(world.Find("S/K"), kid);

  // The child now belongs to the shelter, so destroying that takes it along, at once since no
  // frame is running.
  world.Destroy(shelter);
  EXPECT_FALSE(refKid);
  EXPECT_EQ(journal.Take(), (Lines{"K.disable@out", "K.destroy@out"}));
}

}  // namespace
}  // namespace jig::test
