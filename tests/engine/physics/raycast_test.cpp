// 3D ray casts against oriented boxes: nearest of a stack, misses, rotated and scaled boxes, and
// distances in world units whatever the box's scale or the ray's direction length.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/raycast_3d.h"

namespace jig {
namespace {

BoxCandidate At(Vec3 position, Quat rotation = {}, Vec3 scale = {1, 1, 1}, Vec3 size = {1, 1, 0.5f}) {
  return {Mat4::TRS(position, rotation, scale), {0, 0, 0}, size};
}

TEST(RayCast3D, PicksTheNearestOfStackedBoxes) {
  // Stacked along z, listed out of order; the ray comes down from above.
  const std::vector<BoxCandidate> boxes{At({0, 0, 1}), At({0, 0, 2}), At({0, 0, 0})};
  const Ray down{{0.2f, -0.1f, 10}, {0, 0, -1}};
  const auto hit = RayCastNearest(down, boxes);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->index, 1u);
  EXPECT_NEAR(hit->distance, 10 - 2.25f, 1e-4f);
  EXPECT_TRUE(NearlyEqual(hit->point, {0.2f, -0.1f, 2.25f}));
  // From below the nearest is the bottom box.
  const auto up = RayCastNearest({{0, 0, -10}, {0, 0, 1}}, boxes);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->index, 2u);
  EXPECT_NEAR(up->distance, 9.75f, 1e-4f);
}

TEST(RayCast3D, MissesWhenPointingAwayOrPassingBy) {
  const std::vector<BoxCandidate> boxes{At({0, 0, 0}), At({3, 0, 0})};
  EXPECT_FALSE(RayCastNearest({{0, 0, 10}, {0, 0, 1}}, boxes));         // away
  EXPECT_FALSE(RayCastNearest({{1.5f, 0, 10}, {0, 0, -1}}, boxes));     // between
  EXPECT_FALSE(RayCastNearest({{0, 0.6f, 10}, {0, 0, -1}}, boxes));     // beside
  EXPECT_FALSE(RayCastNearest({{-5, 0, 0.3f}, {1, 0, 0}}, boxes));      // parallel, above the slab
  EXPECT_FALSE(RayCastNearest({{0, 0, 10}, {0, 0, -1}}, boxes, 9.5f));  // too far
  EXPECT_FALSE(RayCastNearest({{0, 0, 10}, {0, 0, 0}}, boxes));         // no direction
  EXPECT_FALSE(RayCastNearest({{0, 0, 0}, {0, 0, -1}}, boxes));         // starts inside
  EXPECT_FALSE(RayCastNearest({{0, 0, 10}, {0, 0, -1}}, {}));
}

TEST(RayCast3D, RotatedAndScaledBox) {
  // Unit box stretched to 2 along its x, 3 deep, then turned 45 degrees about z.
  const BoxCandidate box = At({0, 0, 0}, Quat::Euler(0, 0, 45), {2, 1, 3}, {1, 1, 1});
  struct Case {
    Vec2 xy;
    bool hit;
  };
  const Case cases[] = {
      {{0.6f, 0.6f}, true},                              // 0.85 along the stretched axis, within its half length 1
      {{-0.65f, -0.65f}, true}, {{0.6f, -0.6f}, false},  // 0.85 across it, beyond its half width 0.5
      {{0.2f, -0.2f}, true},    {{0.75f, 0.75f}, false},
  };
  for (const Case& c : cases) {
    const auto t = RayIntersectsBox({{c.xy.x, c.xy.y, 10}, {0, 0, -1}}, box.boxToWorld, box.center, box.size);
    EXPECT_EQ(t.has_value(), c.hit) << c.xy.x << ", " << c.xy.y;
    if (t) {
      EXPECT_NEAR(*t, 10 - 1.5f, 1e-4f);
    }
  }
}

TEST(RayCast3D, DistanceIsInWorldUnitsAlongTheRay) {
  const BoxCandidate box = At({0, 0, 0}, {}, {1, 1, 2}, {1, 1, 1});  // top face at z = 1
  const float expected = 9 * std::sqrt(2.0f);
  for (const float length : {1.0f, 0.01f, 50.0f}) {
    const Vec3 dir = Vec3{0, 1, -1}.Normalized() * length;
    const auto t = RayIntersectsBox({{0, -9, 10}, dir}, box.boxToWorld, box.center, box.size);
    ASSERT_TRUE(t);
    EXPECT_NEAR(*t, expected, 1e-3f);
  }
  // An offset centre inside the object counts too.
  const auto side =
      RayIntersectsBox({{-5, 2, 0}, {1, 0, 0}}, Mat4::TRS({1, 0, 0}, {}, {2, 2, 2}), {0, 1, 0}, {1, 1, 1});
  ASSERT_TRUE(side);
  EXPECT_NEAR(*side, 5, 1e-4f);  // spans x 0..2 once scaled and moved
}

TEST(RayCast3D, FlattenedBoxIsNeverHit) {
  // A singular matrix must not fall back to an identity (a unit box at the origin).
  const BoxCandidate flat = At({0, 0, 0}, {}, {0, 0, 0}, {1, 1, 1});
  EXPECT_FALSE(RayIntersectsBox({{0, 0, 10}, {0, 0, -1}}, flat.boxToWorld, flat.center, flat.size));
}

}  // namespace
}  // namespace jig
