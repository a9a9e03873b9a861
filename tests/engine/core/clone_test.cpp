// Clone: a whole hierarchy with its components is copied, references inside the copy are
// re-pointed to the copies while references to the outside stay, inactive templates stay asleep
// until activated, and the copy is placed by its local values or by the original's world placement.
#include <gtest/gtest.h>

#include "support/core_test_support.h"

namespace jig::test {
namespace {

// Test component whose references cover the three cases a copy must handle: a child object, a
// component on the same object, and an object outside the hierarchy. The first two must be
// re-pointed to the copies, the third must not.
class Holder : public Component {
  JIG_COMPONENT(Holder)

 public:
  Ref<SceneObject> child;
  Ref<Component> sibling;
  Ref<SceneObject> outside;
  int value = 0;
  // Left out of Describe, yet a copy still begins with the original's count, so the tests can tell
  // from the total whether OnCreate ran on the copy as well.
  int creates = 0;
  void Describe(Inspector& in) override {
    in.Field("child", child);
    in.Field("sibling", sibling);
    in.Field("outside", outside);
    in.Field("value", value);
  }
  void OnCreate() override { ++creates; }
};

// Gives the hierarchy a reference that points upwards, from Kid to the Holder on its parent, so
// re-pointing is tested in both directions.
class Marker : public Component {
  JIG_COMPONENT(Marker)

 public:
  // Not listed in Describe; the first test still expects it in the copy, so copying must not
  // depend on a field being described.
  int id = 0;
  Ref<Holder> back;
  void Describe(Inspector& in) override { in.Field("back", back); }
};

class CoreClone : public StepWorld {
 protected:
  // Tpl (Holder, Marker) / Kid (Marker pointing back at the Holder) / Grand (inactive).
  // The Holder points at Kid, at its sibling Marker and at Outside, a separate root.
  SceneObject* MakeTemplate(bool active) {
    outside = world.CreateObject("Outside");
    tpl = world.CreateObject("Tpl");
    // Set before any component is added: with active false, the Holder's OnCreate does not run and
    // creates stays 0, which the inactive-template test relies on.
    tpl->SetActive(active);
    tpl->SetTag("T");
    tpl->SetLayer(3);
    kid = world.CreateObject("Kid", &tpl->GetTransform());
    kid->GetTransform().SetLocalPosition({1, 2, 3});
    SceneObject* grand = world.CreateObject("Grand", &kid->GetTransform());
    grand->SetActive(false);
    holder = tpl->AddComponent<Holder>();
    Marker* own = tpl->AddComponent<Marker>();
    own->id = 1;
    Marker* kidMarker = kid->AddComponent<Marker>();
    kidMarker->id = 2;
    kidMarker->back = holder;
    holder->child = kid;
    holder->sibling = own;
    holder->outside = outside;
    holder->value = 5;
    return tpl;
  }

  // These point at the originals, never at copies, and stay null in tests that do not call
  // MakeTemplate.
  SceneObject* outside = nullptr;
  SceneObject* tpl = nullptr;
  SceneObject* kid = nullptr;
  Holder* holder = nullptr;
};

TEST_F(CoreClone, CopiesTheHierarchyAndRepointsInnerReferences) {
  MakeTemplate(true);
  SceneObject* copy = world.Clone(*tpl);
  ASSERT_NE(copy, tpl);
  EXPECT_EQ(copy->Name(), "Tpl");
  EXPECT_EQ(copy->Tag(), "T");
  EXPECT_EQ(copy->Layer(), 3);
  ASSERT_EQ(copy->GetTransform().ChildCount(), 1);
  SceneObject& copyKid = copy->GetTransform().Child(0)->Object();
  EXPECT_NE(&copyKid, kid);
  EXPECT_EQ(copyKid.Name(), "Kid");
  EXPECT_TRUE(NearlyEqual(copyKid.GetTransform().LocalPosition(), {1, 2, 3}));
  ASSERT_EQ(copyKid.GetTransform().ChildCount(), 1);
  EXPECT_FALSE(copyKid.GetTransform().Child(0)->Object().ActiveSelf());

  Holder* h = copy->GetComponent<Holder>();
  ASSERT_NE(h, nullptr);
  ASSERT_NE(h, holder);
  EXPECT_EQ(h->value, 5);
  EXPECT_EQ(h->child.Get(), &copyKid);
  EXPECT_EQ(h->sibling.Get(), copy->GetComponent<Marker>());
  EXPECT_EQ(h->outside.Get(), outside);  // outside the copied hierarchy: unchanged
  Marker* km = copyKid.GetComponent<Marker>();
  ASSERT_NE(km, nullptr);
  EXPECT_EQ(km->id, 2);
  EXPECT_EQ(km->back.Get(), h);
  EXPECT_EQ(h->creates, 2);  // the original's count (1) plus the copy's own OnCreate, at once

  // The original is untouched.
  EXPECT_EQ(holder->child.Get(), kid);
  EXPECT_EQ(holder->sibling.Get(), tpl->GetComponent<Marker>());
  EXPECT_EQ(kid->GetComponent<Marker>()->back.Get(), holder);
  // Outside, Tpl, Kid and Grand make four, and the copies of Tpl, Kid and Grand make seven;
  // Outside is referenced but not copied.
  EXPECT_EQ(world.ObjectCount(), 7u);
}

TEST_F(CoreClone, CopyOfAnInactiveTemplateWakesWhenActivated) {
  MakeTemplate(false);
  // The copies inherit the journal and the labels. The template itself stays inactive throughout,
  // so every entry read below comes from the copy.
  tpl->AddComponent<Recorder>(&journal, "R");
  kid->AddComponent<Recorder>(&journal, "KR");
  SceneObject* copy = world.Clone(*tpl);
  Steps(2);
  EXPECT_FALSE(copy->ActiveSelf());
  EXPECT_TRUE(journal.Take().empty());
  Holder* h = copy->GetComponent<Holder>();
  EXPECT_EQ(h->creates, 0);

  // Waking runs down the hierarchy, with create and enable finished on the parent before the child
  // begins. Start waits for the next step, which is frame 2 because frames 0 and 1 have already
  // run, and both starts precede both updates.
  copy->SetActive(true);
  EXPECT_EQ(journal.Take(),
            (std::vector<std::string>{"R.create@out", "R.enable@out", "KR.create@out", "KR.enable@out"}));
  EXPECT_EQ(h->creates, 1);
  EXPECT_EQ(h->child.Get(), &copy->GetTransform().Child(0)->Object());
  EXPECT_FALSE(tpl->ActiveSelf());
  Steps(1);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"R.start@2", "KR.start@2", "R.update@2", "KR.update@2"}));
}

TEST_F(CoreClone, ClonesMadeDuringAFrameStartOnTheNextFrame) {
  SceneObject* source = world.CreateObject("Src");
  source->AddComponent<Recorder>(&journal, "S");
  Recorder* spawner = world.CreateObject("Spawner")->AddComponent<Recorder>(&journal, "X");
  // The copy wakes inside Clone under the original's label, then is renamed "C".
  spawner->onUpdate = [&](Recorder&) {
    if (Frame() == 1) world.Clone(*source)->GetComponent<Recorder>()->label = "C";
  };
  // Runs frame 0 and discards its entries, so the next two steps are frame 1, where the clone is
  // made, and frame 2, where it starts.
  Steps(1);
  journal.Take();
  Steps(2);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"S.update@1", "X.update@1", "S.create@1", "S.enable@1",
                                                      "C.start@2", "S.update@2", "X.update@2", "C.update@2"}));
}

struct Placement {
  const char* name;
  bool keepWorld;
  Vec3 worldPosition;
  float worldEulerZ;
  Vec3 lossyScale;
};

// Clones the same original under one parent twice, once keeping its local values and once keeping
// its world placement.
class CoreClonePlacement : public StepWorld, public ::testing::WithParamInterface<Placement> {};

TEST_P(CoreClonePlacement, UnderAScaledRotatedParent) {
  SceneObject* parent = world.CreateObject("Parent");
  parent->GetTransform().SetLocalPosition({10, 0, 0});
  parent->GetTransform().SetLocalEulerAngles({0, 0, 90});
  parent->GetTransform().SetLocalScale({2, 2, 2});
  SceneObject* original = world.CreateObject("O");
  original->GetTransform().SetLocalPosition({1, 2, 0});
  original->GetTransform().SetLocalEulerAngles({0, 0, 30});
  original->GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
  SceneObject* kid = world.CreateObject("K", &original->GetTransform());
  kid->GetTransform().SetLocalPosition({1, 0, 0});

  // With keepWorld the local values have to change to cancel the parent: world (1, 2) less (10, 0)
  // is (-9, 2), turned back a quarter (2, 9), halved (1, 4.5); the angle becomes 30 - 90 = -60 and
  // the scale 1.5 / 2 = 0.75.
  SceneObject* copy = world.Clone(*original, &parent->GetTransform(), GetParam().keepWorld);
  const Transform& t = copy->GetTransform();
  EXPECT_EQ(t.Parent(), &parent->GetTransform());
  EXPECT_TRUE(NearlyEqual(t.Position(), GetParam().worldPosition)) << t.Position().x << "," << t.Position().y;
  EXPECT_NEAR(t.EulerAngles().z, GetParam().worldEulerZ, 1e-3);
  EXPECT_TRUE(NearlyEqual(t.LossyScale(), GetParam().lossyScale));
  // The copy's child keeps its place relative to the copy.
  const Vec3 kidWorld = copy->GetTransform().Child(0)->Position();
  EXPECT_TRUE(NearlyEqual(kidWorld, t.TransformPoint({1, 0, 0})));
}

// In the local case (1, 2) becomes (2, 4), then (-4, 2), then (6, 2); the angles add to 90 + 30 =
// 120 and the scales multiply to 2 * 1.5 = 3. The names become part of the test names, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(CoreKeepWorld, CoreClonePlacement,
                         ::testing::Values(
                             // Local values kept: (1, 2) scaled by 2 and turned a quarter, then moved by (10, 0).
                             Placement{"Local", false, {6, 2, 0}, 120, {3, 3, 3}},
                             Placement{"World", true, {1, 2, 0}, 30, {1.5f, 1.5f, 1.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreClone, CloneIntoItsOwnHierarchy) {
  MakeTemplate(true);
  // Under Tpl the copy lands beside its source; under Kid it lands inside the very hierarchy being
  // copied, where a walk that saw the new child would copy it again.
  for (Transform* into : {&tpl->GetTransform(), &kid->GetTransform()}) {
    SCOPED_TRACE(into->Object().Name());
    // Read afresh on each pass, so the check holds whether or not the previous copy is still
    // counted.
    const size_t before = world.ObjectCount();
    SceneObject* copy = world.Clone(*kid, into);
    EXPECT_EQ(copy->GetTransform().Parent(), into);
    EXPECT_EQ(world.ObjectCount(), before + 2);  // Kid and Grand, once
    // Only Grand: the copy must not contain a copy of itself.
    EXPECT_EQ(copy->GetTransform().ChildCount(), 1);
    world.Destroy(copy);
  }
}

TEST_F(CoreClone, CloneAtAPositionAndRotation) {
  SceneObject* parent = world.CreateObject("Parent");
  parent->GetTransform().SetLocalScale({2, 2, 2});
  SceneObject* original = world.CreateObject("O");
  // The position and rotation given are world values even though a parent is passed; the parent's
  // scale of 2 therefore halves the local position to (2, 2.5, 3).
  SceneObject* copy = world.Clone(*original, Vec3{4, 5, 6}, Quat::Euler(0, 0, 45), &parent->GetTransform());
  EXPECT_TRUE(NearlyEqual(copy->GetTransform().Position(), {4, 5, 6}));
  EXPECT_NEAR(copy->GetTransform().EulerAngles().z, 45, 1e-3);
  EXPECT_TRUE(NearlyEqual(copy->GetTransform().LocalPosition(), {2, 2.5f, 3}));
}

}  // namespace
}  // namespace jig::test
