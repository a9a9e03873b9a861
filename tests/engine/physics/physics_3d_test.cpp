// Physics3D: box colliders join the ray cast while enabled on an active object, and the cast
// answers the nearest box, the older one on a tie, within the layer mask.
#include "engine/physics/physics_3d.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"

namespace jig {
namespace {

BoxCollider* Box(World& world, const char* name, Vec3 at) {
  SceneObject* o = world.CreateObject(name);
  o->GetTransform().SetPosition(at);
  BoxCollider* box = o->AddComponent<BoxCollider>();
  box->size = {1, 1, 0.01f};
  return box;
}

TEST(Physics3D, CollidersRegisterWhileEnabledAndActive) {
  World world;
  Physics3D& physics = Physics3D::Of(world);
  BoxCollider* a = Box(world, "A", {0, 0, 0});
  BoxCollider* b = Box(world, "B", {0, 0, 1});
  EXPECT_EQ(physics.Colliders().size(), 2u);
  const Ray down{{0, 0, -10}, {0, 0, 1}};
  EXPECT_EQ(physics.Raycast(down)->collider, a);
  a->SetEnabled(false);
  EXPECT_EQ(physics.Raycast(down)->collider, b);
  b->Object().SetActive(false);
  EXPECT_FALSE(physics.Raycast(down));
  EXPECT_TRUE(physics.Colliders().empty());
  a->SetEnabled(true);
  world.Destroy(&a->Object());
  EXPECT_FALSE(physics.Raycast(down));
  // A copy of a hidden template registers once it is shown.
  SceneObject* copy = world.Clone(b->Object());
  EXPECT_FALSE(physics.Raycast(down));
  copy->SetActive(true);
  EXPECT_EQ(&physics.Raycast(down)->collider->Object(), copy);
}

TEST(Physics3D, NearestThenOlderWithinTheLayerMaskAndTheDistance) {
  World world;
  BoxCollider* older = Box(world, "Older", {0, 0, 2});
  BoxCollider* twin = Box(world, "Twin", {0, 0, 2});
  BoxCollider* near = Box(world, "Near", {0.4f, 0, 1});
  near->Object().SetLayer(5);
  const Ray ray{{0.2f, 0, -10}, {0, 0, 2}};  // any length
  auto hit = Physics3D::Of(world).Raycast(ray);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, near);
  EXPECT_NEAR(hit->distance, 10.995f, 1e-4f);
  EXPECT_NEAR(hit->point.z, 0.995f, 1e-4f);
  EXPECT_NEAR(hit->point.x, 0.2f, 1e-5f);
  hit = Physics3D::Of(world).Raycast(ray, 100, ~(1u << 5));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, older);
  (void)twin;
  EXPECT_FALSE(Physics3D::Of(world).Raycast(ray, 11.5f, ~(1u << 5)));  // the others lie beyond
  EXPECT_FALSE(Physics3D::Of(world).Raycast(Ray{{3, 0, -10}, {0, 0, 1}}));
  EXPECT_FALSE(Physics3D::Of(world).Raycast(Ray{{0, 0, -10}, {0, 0, 0}}));  // no direction
}

}  // namespace
}  // namespace jig
