// Transform: re-parenting with and without keeping the world placement, Euler angles and
// quaternions, stable child order and sibling indices, refused cycles, and cached world values
// that follow every change above them.
#include <gtest/gtest.h>

#include "support/core_test_support.h"
#include "engine/core/log.h"

namespace jig::test {
namespace {

class CoreTransform : public StepWorld {};

bool SameRotation(Quat a, Quat b) {
  for (Vec3 v : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}) {
    if (!NearlyEqual(a.Rotate(v), b.Rotate(v), 1e-4f)) return false;
  }
  return true;
}

TEST_F(CoreTransform, SetParentKeepsWorldOrLocalPlacement) {
  for (const bool keepWorld : {true, false}) {
    SCOPED_TRACE(keepWorld ? "keepWorld" : "keepLocal");
    SceneObject* parent = world.CreateObject("Parent");
    Transform& p = parent->GetTransform();
    p.SetLocalPosition({5, -3, 1});
    p.SetLocalEulerAngles({20, 30, 40});
    p.SetLocalScale({2, 2, 2});
    SceneObject* kid = world.CreateObject("Kid");
    Transform& k = kid->GetTransform();
    k.SetLocalPosition({1, 1, 0});
    k.SetLocalEulerAngles({0, 0, 10});
    k.SetLocalScale({0.5f, 0.5f, 0.5f});
    const Vec3 worldBefore = k.Position();
    const Quat rotationBefore = k.Rotation();

    k.SetParent(&p, keepWorld);
    EXPECT_EQ(k.Parent(), &p);
    if (keepWorld) {
      EXPECT_TRUE(NearlyEqual(k.Position(), worldBefore));
      EXPECT_TRUE(SameRotation(k.Rotation(), rotationBefore));
      EXPECT_TRUE(NearlyEqual(k.LossyScale(), {0.5f, 0.5f, 0.5f}));
      EXPECT_TRUE(NearlyEqual(k.LocalScale(), {0.25f, 0.25f, 0.25f}));
      EXPECT_TRUE(NearlyEqual(p.TransformPoint(k.LocalPosition()), worldBefore));
    } else {
      EXPECT_TRUE(NearlyEqual(k.LocalPosition(), {1, 1, 0}));
      EXPECT_TRUE(NearlyEqual(k.LocalScale(), {0.5f, 0.5f, 0.5f}));
      EXPECT_TRUE(NearlyEqual(k.Position(), p.TransformPoint({1, 1, 0})));
      EXPECT_TRUE(SameRotation(k.Rotation(), p.Rotation() * Quat::Euler(0, 0, 10)));
      EXPECT_TRUE(NearlyEqual(k.LossyScale(), {1, 1, 1}));
    }
    // Back to the root keeping the world placement.
    const Vec3 worldNow = k.Position();
    const Quat rotationNow = k.Rotation();
    k.SetParent(nullptr, true);
    EXPECT_EQ(k.Parent(), nullptr);
    EXPECT_TRUE(NearlyEqual(k.LocalPosition(), worldNow));
    EXPECT_TRUE(SameRotation(k.LocalRotation(), rotationNow));
    world.Destroy(parent);
    world.Destroy(kid);
  }
}

struct EulerCase {
  Vec3 in;
  Vec3 out;  // what EulerAngles() gives back, each in [0, 360)
};

TEST(CoreQuat, EulerRoundTrip) {
  const EulerCase cases[] = {
      {{0, 0, 180}, {0, 0, 180}},   {{0, 0, 90}, {0, 0, 90}},           {{0, 0, -90}, {0, 0, 270}},
      {{30, 45, 60}, {30, 45, 60}}, {{-20, 100, 300}, {340, 100, 300}}, {{0, 180, 0}, {0, 180, 0}},
      {{45, 0, 0}, {45, 0, 0}},     {{0, 0, 360}, {0, 0, 0}},           {{90, 0, 0}, {90, 0, 0}},
      {{90, 30, 0}, {90, 30, 0}},   {{-90, 0, 0}, {270, 0, 0}},
  };
  for (const EulerCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    const Vec3 back = Quat::Euler(c.in).EulerAngles();
    EXPECT_TRUE(NearlyEqual(back, c.out, 1e-3f)) << back.x << "," << back.y << "," << back.z;
    EXPECT_TRUE(SameRotation(Quat::Euler(back), Quat::Euler(c.in)));
  }
  // Straight up or down the angles are not unique, but they must give the same rotation.
  for (Vec3 gimbal : {Vec3{90, 30, 20}, Vec3{-90, 50, 10}}) {
    EXPECT_TRUE(SameRotation(Quat::Euler(Quat::Euler(gimbal).EulerAngles()), Quat::Euler(gimbal)));
  }
}

TEST(CoreQuat, EulerAppliesZThenXThenY) {
  // A positive turn about z is counter-clockwise seen from +z.
  EXPECT_TRUE(NearlyEqual(Quat::Euler(0, 0, 90).Rotate({1, 0, 0}), {0, 1, 0}));
  // z first: x axis -> y axis; then x: y axis -> z axis.
  EXPECT_TRUE(NearlyEqual(Quat::Euler(90, 0, 90).Rotate({1, 0, 0}), {0, 0, 1}));
  // x first: y axis -> z axis; then y: z axis -> x axis.
  EXPECT_TRUE(NearlyEqual(Quat::Euler(90, 90, 0).Rotate({0, 1, 0}), {1, 0, 0}));
}

std::vector<std::string> ChildNames(const Transform& t) {
  std::vector<std::string> out;
  for (int i = 0; i < t.ChildCount(); ++i) out.push_back(t.Child(i)->Object().Name());
  return out;
}

TEST_F(CoreTransform, ChildOrderIsStableAndSiblingIndexMovesIt) {
  using Names = std::vector<std::string>;
  Transform& p = world.CreateObject("P")->GetTransform();
  SceneObject* a = world.CreateObject("a", &p);
  SceneObject* b = world.CreateObject("b", &p);
  SceneObject* c = world.CreateObject("c", &p);
  EXPECT_EQ(ChildNames(p), (Names{"a", "b", "c"}));
  EXPECT_EQ(c->GetTransform().SiblingIndex(), 2);
  EXPECT_EQ(p.Child(3), nullptr);
  EXPECT_EQ(p.Child(-1), nullptr);

  c->GetTransform().SetSiblingIndex(0);
  EXPECT_EQ(ChildNames(p), (Names{"c", "a", "b"}));
  EXPECT_EQ(a->GetTransform().SiblingIndex(), 1);
  c->GetTransform().SetAsLastSibling();
  EXPECT_EQ(ChildNames(p), (Names{"a", "b", "c"}));
  a->GetTransform().SetSiblingIndex(1);
  EXPECT_EQ(ChildNames(p), (Names{"b", "a", "c"}));
  a->GetTransform().SetSiblingIndex(-5);
  EXPECT_EQ(ChildNames(p), (Names{"a", "b", "c"}));

  world.Destroy(b);
  EXPECT_EQ(ChildNames(p), (Names{"a", "c"}));
  Transform& q = world.CreateObject("Q")->GetTransform();
  world.CreateObject("q0", &q);
  a->GetTransform().SetParent(&q);
  EXPECT_EQ(ChildNames(q), (Names{"q0", "a"}));
  EXPECT_EQ(ChildNames(p), (Names{"c"}));

  // Roots have sibling indices too, in scene order.
  EXPECT_EQ(p.SiblingIndex(), 0);
  EXPECT_EQ(q.SiblingIndex(), 1);
  q.SetSiblingIndex(0);
  EXPECT_EQ(world.Roots().front(), &q.Object());
}

TEST_F(CoreTransform, ParentingUnderItselfOrADescendantIsRefused) {
  Transform& p = world.CreateObject("P")->GetTransform();
  Transform& k = world.CreateObject("K", &p)->GetTransform();
  Transform& g = world.CreateObject("G", &k)->GetTransform();
  LogCapture log;
  p.SetParent(&g);
  p.SetParent(&p);
  EXPECT_EQ(p.Parent(), nullptr);
  EXPECT_EQ(g.Parent(), &k);
  EXPECT_EQ(k.Parent(), &p);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  EXPECT_TRUE(g.IsChildOf(p));
  EXPECT_FALSE(p.IsChildOf(g));
}

// World values are cached; every local change, in any order of reads and writes, must show in
// the world values of everything below it. Checked against a walk that multiplies from scratch.
TEST_F(CoreTransform, CachedWorldValuesFollowChangesAbove) {
  std::vector<Transform*> nodes;
  nodes.push_back(&world.CreateObject("n0")->GetTransform());
  for (int i = 1; i < 6; ++i) {
    Transform* parent = nodes[static_cast<size_t>(i == 4 ? 1 : i - 1)];  // a chain with a side branch
    nodes.push_back(&world.CreateObject("n" + std::to_string(i), parent)->GetTransform());
  }
  auto reference = [](const Transform& t) {
    Mat4 m = Mat4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    Quat r = t.LocalRotation();
    for (const Transform* p = t.Parent(); p; p = p->Parent()) {
      m = Mat4::TRS(p->LocalPosition(), p->LocalRotation(), p->LocalScale()) * m;
      r = p->LocalRotation() * r;
    }
    return std::pair{Vec3{m.m[12], m.m[13], m.m[14]}, r};
  };
  Random random(11);
  for (int op = 0; op < 2000; ++op) {
    Transform& t = *nodes[static_cast<size_t>(random.Range(0, 6))];
    switch (random.Range(0, 6)) {
      case 0:
        t.SetLocalPosition({random.Range(-5.f, 5.f), random.Range(-5.f, 5.f), 0});
        break;
      case 1:
        t.SetLocalEulerAngles({0, 0, random.Range(0.f, 360.f)});
        break;
      case 2:
        t.SetLocalScale({random.Range(0.5f, 2.f), random.Range(0.5f, 2.f), 1});
        break;
      case 3:
        t.SetPosition({random.Range(-5.f, 5.f), random.Range(-5.f, 5.f), 0});
        break;
      default: {
        const auto [position, rotation] = reference(t);
        ASSERT_TRUE(NearlyEqual(t.Position(), position, 1e-2f)) << "op " << op;
        ASSERT_TRUE(SameRotation(t.Rotation(), rotation)) << "op " << op;
      }
    }
    if (op % 97 == 0) {
      // Re-hang the side branch somewhere in the chain.
      nodes[4]->SetParent(nodes[static_cast<size_t>(random.Range(0, 4))], random.Range(0, 2) == 1);
    }
  }
}

}  // namespace
}  // namespace jig::test
