// PhysicsWorld2D: point queries on concave and transformed colliders, sensor overlaps reported on
// every step, solid contact begin/end reports, and the degenerate shapes Box2D would abort on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/physics_world_2d.h"

namespace jig {
namespace {

constexpr float kStep = 0.02f;

const std::vector<Vec2> kEll{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
// A plus sign of area 5 centred on its centre of mass: hit on an arm's tip it does not turn.
const std::vector<Vec2> kPlus{{-0.5f, -1.5f}, {0.5f, -1.5f}, {0.5f, -0.5f},  {1.5f, -0.5f},
                              {1.5f, 0.5f},   {0.5f, 0.5f},  {0.5f, 1.5f},   {-0.5f, 1.5f},
                              {-0.5f, 0.5f},  {-1.5f, 0.5f}, {-1.5f, -0.5f}, {-0.5f, -0.5f}};

BodyDef Def(BodyType type, Vec2 position = {}, float gravityScale = 1) {
  BodyDef def;
  def.type = type;
  def.position = position;
  def.gravityScale = gravityScale;
  return def;
}

PointQuery Query(bool includeTriggers, uint16_t maskBits = 0xFFFF) {
  PointQuery q;
  q.includeTriggers = includeTriggers;
  q.maskBits = maskBits;
  return q;
}

bool Contains(const std::vector<OverlapPair>& pairs, OverlapPair p) {
  return std::find(pairs.begin(), pairs.end(), p) != pairs.end();
}

TEST(PhysicsWorld2D, ConcavePolygonIsNotItsConvexHull) {
  PhysicsWorld2D world;
  ASSERT_TRUE(world.CreateBody(1, {}));
  ASSERT_TRUE(world.SetShapes(1, {ShapeDef::Polygon(kEll)}));
  EXPECT_GE(world.FixtureCount(1), 2);
  EXPECT_EQ(world.OverlapPoint({0.5f, 2.5f}), 1u);
  EXPECT_EQ(world.OverlapPoint({2.5f, 0.5f}), 1u);
  EXPECT_EQ(world.OverlapPoint({0.5f, 0.5f}), 1u);
  EXPECT_FALSE(world.OverlapPoint({2, 2}));  // inside the hull, outside the ell
  EXPECT_FALSE(world.OverlapPoint({-0.1f, 1}));
}

TEST(PhysicsWorld2D, TransformRotatesScalesAndMovesTheShapes) {
  PhysicsWorld2D world;
  world.CreateBody(1, {});
  world.SetShapes(1, {ShapeDef::Box({1, 1}, {0.5f, 0})});  // spans x 0..1, y -0.5..0.5
  // Scale (2, 0.5): x 0..2, y -0.25..0.25; then a quarter turn: y 0..2, x -0.25..0.25; then moved.
  ASSERT_TRUE(world.SetTransform(1, {10, 0}, kPi / 2, {2, 0.5f}));
  EXPECT_EQ(world.OverlapPoint({10, 1.9f}), 1u);
  EXPECT_EQ(world.OverlapPoint({10.2f, 1}), 1u);
  EXPECT_FALSE(world.OverlapPoint({10.3f, 1}));
  EXPECT_FALSE(world.OverlapPoint({10, -0.1f}));
  EXPECT_FALSE(world.OverlapPoint({10.9f, 0}));
  // Back to unit scale: the fixtures are rebuilt from the unscaled shape.
  world.SetTransform(1, {0, 0}, 0, {1, 1});
  EXPECT_EQ(world.OverlapPoint({0.9f, 0.4f}), 1u);
  EXPECT_FALSE(world.OverlapPoint({1.1f, 0}));
  // A mirrored polygon keeps working (its winding flips).
  world.SetShapes(1, {ShapeDef::Polygon(kEll)});
  world.SetTransform(1, {0, 0}, 0, {-1, 1});
  EXPECT_EQ(world.OverlapPoint({-2.5f, 0.5f}), 1u);
  EXPECT_FALSE(world.OverlapPoint({-2, 2}));
}

// A scale change reshapes the fixtures where they are: the broad phase, the contacts and a dynamic
// body's mass must all follow the new size, growing and shrinking, without a move in between.
TEST(PhysicsWorld2D, ScaleChangesReachContactsOverlapsAndMass) {
  PhysicsWorld2D world;
  world.CreateBody(1, Def(BodyType::Dynamic, {0, 0}, 0));
  world.SetShapes(1, {ShapeDef::Polygon(kPlus), ShapeDef::Box({1, 1}, {}, true)});
  world.CreateBody(2, Def(BodyType::Static, {4, 0}));
  world.SetShapes(2, {ShapeDef::Box({1, 1})});
  world.Step(kStep);
  EXPECT_TRUE(world.Overlaps().empty());
  EXPECT_FALSE(world.OverlapPoint({3.6f, 0}, Query(false)) == 1u);

  // Three times the size: the plus reaches x 4.5 and the sensor box x 1.5, past body 2's left side.
  world.SetTransform(1, {0, 0}, 0, {3, 3});
  EXPECT_EQ(world.OverlapPointAll({3.6f, 0}), (std::vector<uint64_t>{2, 1}));
  world.Step(kStep);
  EXPECT_EQ(world.BeganContacts(), (std::vector<ContactPair>{{1, 2}}));
  world.SetTransform(1, {0, 0}, 0, {1, 1});
  world.Step(kStep);
  EXPECT_EQ(world.EndedContacts(), (std::vector<ContactPair>{{1, 2}}));
  EXPECT_FALSE(world.OverlapPoint({3.6f, 0}, Query(false)) == 1u);
  EXPECT_EQ(world.OverlapPoint({1.4f, 0}), 1u);

  // The pushed body stays put at unit scale: its mass is the plus's own, centred where it is.
  world.SetLinearVelocity(1, {0, 0});
  world.Step(kStep);
  EXPECT_NEAR(world.GetBodyState(1)->position.x, 0, 1e-3f);
}

TEST(PhysicsWorld2D, SetShapesReplacesTheOldShapes) {
  PhysicsWorld2D world;
  world.CreateBody(1, {});
  world.SetShapes(1, {ShapeDef::Box({2, 2})});
  EXPECT_EQ(world.OverlapPoint({0.8f, 0.8f}), 1u);
  world.SetShapes(1, {ShapeDef::Circle(0.25f, {0, 0})});
  EXPECT_FALSE(world.OverlapPoint({0.8f, 0.8f}));
  EXPECT_EQ(world.OverlapPoint({0.1f, 0.1f}), 1u);
  EXPECT_EQ(world.FixtureCount(1), 1);
  // Circles scale with the larger axis.
  world.SetTransform(1, {0, 0}, 0, {4, 0.5f});
  EXPECT_EQ(world.OverlapPoint({0, 0.9f}), 1u);
}

TEST(PhysicsWorld2D, PointQueryPrefersTheBodyCreatedLast) {
  PhysicsWorld2D world;
  for (uint64_t id : {30u, 10u, 20u}) {
    world.CreateBody(id, {});
    world.SetShapes(id, {ShapeDef::Box({2, 2}, {}, id == 20)});
  }
  EXPECT_EQ(world.OverlapPoint({0, 0}), 20u);
  EXPECT_EQ(world.OverlapPointAll({0, 0}), (std::vector<uint64_t>{20, 10, 30}));
  EXPECT_EQ(world.OverlapPoint({0, 0}, Query(false)), 10u);
  world.SetFilter(10, 0x0002, 0xFFFF);
  EXPECT_EQ(world.OverlapPoint({0, 0}, Query(false, 0x0001)), 30u);
  world.SetEnabled(20, false);
  world.DestroyBody(10);
  EXPECT_EQ(world.OverlapPointAll({0, 0}), (std::vector<uint64_t>{30}));
  EXPECT_FALSE(world.OverlapPoint({5, 5}));
}

TEST(PhysicsWorld2D, UnknownOwnersAndDuplicatesAreRefused) {
  PhysicsWorld2D world;
  EXPECT_TRUE(world.CreateBody(1, {}));
  EXPECT_FALSE(world.CreateBody(1, Def(BodyType::Dynamic)));
  EXPECT_FALSE(world.SetShapes(2, {ShapeDef::Box({1, 1})}));
  EXPECT_FALSE(world.SetTransform(2, {}, 0));
  EXPECT_FALSE(world.DestroyBody(2));
  EXPECT_FALSE(world.GetBodyState(2));
  EXPECT_EQ(world.BodyCount(), 1u);
  EXPECT_TRUE(world.DestroyBody(1));
  EXPECT_FALSE(world.HasBody(1));
}

TEST(PhysicsWorld2D, ShapesTooSmallForBox2DAreSkippedNotFatal) {
  // Box2D asserts (aborts the process) on degenerate polygons; these must be filtered out first.
  PhysicsWorld2D world;
  world.CreateBody(1, Def(BodyType::Dynamic));
  world.SetShapes(1, {ShapeDef::Polygon(kEll), ShapeDef::Box({1, 1}), ShapeDef::Circle(0.5f)});
  const int full = world.FixtureCount(1);
  for (Vec2 scale : {Vec2{0, 0}, Vec2{1e-4f, 1e-4f}, Vec2{1, 0}, Vec2{1e-3f, 1}}) {
    world.SetTransform(1, {0, 0}, 0, scale);
    EXPECT_LT(world.FixtureCount(1), full);
    world.Step(kStep);
  }
  world.SetTransform(1, {0, 0}, 0, {1, 1});
  EXPECT_EQ(world.FixtureCount(1), full);
  EXPECT_EQ(world.OverlapPoint({2.5f, 0.5f}), 1u);

  LogCapture log;
  world.SetShapes(1, {ShapeDef::Polygon({{0, 0}, {1, 1}, {2, 2}}), ShapeDef::Box({0, 1})});
  EXPECT_EQ(world.FixtureCount(1), 0);
  EXPECT_TRUE(log.ContainsAny("encloses no area"));
  world.Step(kStep);
}

// ---------------------------------------------------------------------------------------------

struct SensorSweep : ::testing::TestWithParam<BodyType> {};

TEST_P(SensorSweep, OverlapsStartStopAndRepeatEveryStep) {
  PhysicsWorld2D world;
  // Static 1 x 1 boxes centred at x = 0, 2, 4 (owners 100, 102, 104); a trigger circle of radius 0.2.
  for (int k = 0; k < 3; ++k) {
    world.CreateBody(100 + 2 * k, Def(BodyType::Static, {2.0f * k, 0}));
    world.SetShapes(100 + 2 * k, {ShapeDef::Box({1, 1})});
  }
  world.CreateBody(1, Def(GetParam(), {-2, 0}, 0));
  world.SetShapes(1, {ShapeDef::Circle(0.2f, {}, true)});

  for (float x = -1.5f; x <= 5.5f; x += 0.1f) {
    world.SetTransform(1, {x, 0}, 0);
    world.Step(kStep);
    for (int k = 0; k < 3; ++k) {
      const float gap = std::fabs(x - 2.0f * k) - 0.7f;  // distance between circle and box edges
      if (std::fabs(gap) < 0.03f) continue;              // Box2D's polygon skin
      EXPECT_EQ(Contains(world.Overlaps(), {1, 100u + 2 * k}), gap < 0) << "x " << x << " box " << k;
    }
    EXPECT_LE(world.Overlaps().size(), 1u);
  }

  // Standing still over box 102 well past Box2D's time to sleep: still reported on every step.
  world.SetTransform(1, {2.1f, 0.1f}, 0);
  for (int i = 0; i < 100; ++i) {
    world.Step(kStep);
    ASSERT_EQ(world.Overlaps(), (std::vector<OverlapPair>{{1, 102}})) << "step " << i;
  }
  // Moved by hand while asleep: the new overlap shows on the next step.
  world.SetTransform(1, {4, 0}, 0);
  world.Step(kStep);
  EXPECT_EQ(world.Overlaps(), (std::vector<OverlapPair>{{1, 104}}));
  // A destroyed or disabled collider stops being reported.
  world.DestroyBody(104);
  world.Step(kStep);
  EXPECT_TRUE(world.Overlaps().empty());
  world.SetTransform(1, {0, 0}, 0);
  world.SetEnabled(100, false);
  world.Step(kStep);
  EXPECT_TRUE(world.Overlaps().empty());
  world.SetEnabled(100, true);
  world.Step(kStep);
  EXPECT_EQ(world.Overlaps(), (std::vector<OverlapPair>{{1, 100}}));
}

// Box2D itself only makes sensor contacts against dynamic bodies; our reports do not depend on it.
INSTANTIATE_TEST_SUITE_P(SensorBodyTypes, SensorSweep,
                         ::testing::Values(BodyType::Dynamic, BodyType::Kinematic, BodyType::Static));

TEST(PhysicsWorld2D, OverlapsCoverEveryPairOnceInCreationOrder) {
  PhysicsWorld2D world;
  world.CreateBody(50, {});
  world.SetShapes(50, {ShapeDef::Polygon(kEll)});  // several fixtures, reported once
  world.CreateBody(40, Def(BodyType::Static, {0.5f, 0.5f}));
  world.SetShapes(40, {ShapeDef::Box({0.5f, 0.5f})});
  world.CreateBody(9, Def(BodyType::Dynamic, {0.6f, 0.6f}, 0));
  world.SetShapes(9, {ShapeDef::Box({1.6f, 1.6f}, {}, true), ShapeDef::Circle(0.3f, {}, true)});
  world.CreateBody(8, Def(BodyType::Dynamic, {0.6f, 0.6f}, 0));
  world.SetShapes(8, {ShapeDef::Circle(0.1f, {}, true)});
  world.Step(kStep);
  EXPECT_EQ(world.Overlaps(), (std::vector<OverlapPair>{{9, 50}, {9, 40}, {9, 8}, {8, 50}, {8, 40}, {8, 9}}));
  EXPECT_TRUE(world.BeganContacts().empty());  // sensors never make solid contacts

  // Layer rules: a sensor whose mask leaves out a category does not see it.
  world.SetFilter(40, 0x0004, 0xFFFF);
  world.SetFilter(9, 0x0001, 0x0001);
  world.Step(kStep);
  EXPECT_EQ(world.Overlaps(), (std::vector<OverlapPair>{{9, 50}, {9, 8}, {8, 50}, {8, 40}, {8, 9}}));
}

TEST(PhysicsWorld2D, SolidContactsBeginOnceAndEndOnce) {
  PhysicsWorld2D world;
  world.CreateBody(2, Def(BodyType::Dynamic, {-2, 0}));
  world.SetShapes(2, {ShapeDef::Polygon(kPlus)});  // several fixtures, one contact
  world.CreateBody(1, Def(BodyType::Dynamic, {3, 0}));
  world.SetShapes(1, {ShapeDef::Box({1, 1})});
  // No net momentum: after the (inelastic) hit both rest against each other.
  world.SetLinearVelocity(2, {0.4f, 0});
  world.SetLinearVelocity(1, {-2, 0});

  int beganSteps = 0, beganAt = -1;
  for (int i = 0; i < 150; ++i) {
    world.Step(kStep);
    EXPECT_TRUE(world.EndedContacts().empty()) << "step " << i;
    if (!world.BeganContacts().empty()) {
      EXPECT_EQ(world.BeganContacts(), (std::vector<ContactPair>{{1, 2}}));
      ++beganSteps;
      beganAt = i;
    }
  }
  EXPECT_EQ(beganSteps, 1);
  // A 3 unit gap closing at 2.4 units per second: about 62 steps.
  EXPECT_NEAR(beganAt, 62, 3);

  world.SetTransform(1, {20, 0}, 0);
  world.Step(kStep);
  EXPECT_EQ(world.EndedContacts(), (std::vector<ContactPair>{{1, 2}}));
  world.Step(kStep);
  EXPECT_TRUE(world.EndedContacts().empty());

  // Destroying a touching body ends the contact on the next step.
  const float tip = world.GetBodyState(2)->position.x + 1.5f;
  world.SetTransform(1, {tip + 0.6f, 0}, 0);
  world.SetLinearVelocity(1, {-1, 0});
  for (int i = 0; i < 30 && world.BeganContacts().empty(); ++i) world.Step(kStep);
  ASSERT_EQ(world.BeganContacts(), (std::vector<ContactPair>{{1, 2}}));
  world.DestroyBody(1);
  world.Step(kStep);
  EXPECT_EQ(world.EndedContacts(), (std::vector<ContactPair>{{1, 2}}));
}

TEST(PhysicsWorld2D, ContactsNeedADynamicBody) {
  PhysicsWorld2D world;
  world.CreateBody(1, Def(BodyType::Kinematic));
  world.SetShapes(1, {ShapeDef::Box({1, 1})});
  world.CreateBody(2, {});
  world.SetShapes(2, {ShapeDef::Box({1, 1})});
  world.Step(kStep);
  EXPECT_TRUE(world.BeganContacts().empty());
  world.SetBodyType(1, BodyType::Dynamic);
  world.SetGravityScale(1, 0);
  world.Step(kStep);
  EXPECT_EQ(world.BeganContacts(), (std::vector<ContactPair>{{1, 2}}));
}

TEST(PhysicsWorld2D, GravityPullsOnlyWhereItsScaleSays) {
  PhysicsWorld2D still;  // zero gravity by default
  still.CreateBody(1, Def(BodyType::Dynamic));
  still.SetShapes(1, {ShapeDef::Circle(0.5f)});
  PhysicsWorldDef withGravity;
  withGravity.gravity = {0, -10};
  PhysicsWorld2D falling(withGravity);
  falling.CreateBody(1, Def(BodyType::Dynamic));
  falling.SetShapes(1, {ShapeDef::Circle(0.5f)});
  falling.CreateBody(2, Def(BodyType::Dynamic, {5, 0}, 0));
  falling.SetShapes(2, {ShapeDef::Circle(0.5f)});
  for (int i = 0; i < 50; ++i) {
    still.Step(kStep);
    falling.Step(kStep);
  }
  EXPECT_EQ(still.GetBodyState(1)->position, (Vec2{0, 0}));
  EXPECT_NEAR(falling.GetBodyState(1)->position.y, -5, 0.3f);
  EXPECT_EQ(falling.GetBodyState(2)->position, (Vec2{5, 0}));
}

}  // namespace
}  // namespace jig
