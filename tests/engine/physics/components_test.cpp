/*
 * Exercises the 2D colliders, their trigger messages and the 3D ray cast through objects in a
 * World. Moving, scaling, turning or deactivating an object is expected to show in the next point
 * query or ray cast without a step, while trigger messages are checked after World::Step() has
 * run. An L-shaped sprite feeds the outline tests: a polygon collider takes its paths from the
 * sprite mask on the same object, and the tracing is shared through the world's SpriteOutlines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/sprite_outlines.h"
#include "engine/render/sprite_mask.h"

namespace jig {
namespace {

// Shorter than a physics step of 0.02 s, so a single frame may pass without one.
constexpr float kFrame = 1.0f / 60.0f;

// Records the trigger messages its object receives, by the other object's name.
class TriggerLog final : public Component {
  JIG_COMPONENT(TriggerLog)
 public:
  std::vector<std::string> entered, exited;
  int stays = 0;
  void OnTriggerEnter2D(Collider2D& other) override { entered.push_back(other.Object().Name()); }
  void OnTriggerStay2D(Collider2D&) override { ++stays; }
  void OnTriggerExit2D(Collider2D& other) override { exited.push_back(other.Object().Name()); }
};

// A sprite whose opaque pixels form an L: the top-right quarter is empty.
SpritePtr LShapeSprite() {
  auto texture = std::make_shared<Texture>(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const bool notch = x >= 32 && y < 32;  // row 0 is the top row
      texture->SetPixel(x, y, notch ? Rgba8{} : Rgba8{255, 255, 255, 255});
    }
  }
  // 64 pixels make one unit, so the sprite spans -0.5 to 0.5 on both axes and the notch covers 0
  // to 0.5 in x and y. The point (0.25, 0.25) is the middle of the notch.
  return Sprite::Create(texture, {0.5f, 0.5f}, 64);  // one unit wide, pivot at the centre
}

TEST(PhysicsComponents, PolygonColliderFollowsTheSpriteOutlineAndItsObject) {
  World world;
  SceneObject* piece = world.CreateObject("Piece");
  piece->AddComponent<SpriteMask>()->sprite = LShapeSprite();
  auto* collider = piece->AddComponent<PolygonCollider2D>();
  ASSERT_GE(collider->PathCount(), 1);
  Physics2D& physics = Physics2D::Of(world);
  EXPECT_EQ(physics.OverlapPoint({-0.25f, -0.25f}), collider);
  EXPECT_EQ(physics.OverlapPoint({0.25f, 0.25f}), nullptr) << "the notch of the L is empty";

  piece->GetTransform().SetPosition({3, 1, 0});
  piece->GetTransform().SetLocalScale({2, 2, 1});
  // The local point (-0.25, -0.25) doubles to (-0.5, -0.5) and then moves by (3, 1), which gives
  // (2.5, 0.5).
  EXPECT_EQ(physics.OverlapPoint({3 - 0.5f, 1 - 0.5f}), collider);
  EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);

  piece->GetTransform().SetLocalEulerAngles({0, 0, 180});  // the notch turns to the bottom-left
  // The same two world points swap roles: the half turn carries the notch from (3.5, 1.5) to (2.5,
  // 0.5).
  EXPECT_EQ(physics.OverlapPoint({3 - 0.5f, 1 - 0.5f}), nullptr);
  EXPECT_EQ(physics.OverlapPoint({3 + 0.5f, 1 + 0.5f}), collider);

  piece->SetActive(false);
  EXPECT_EQ(physics.OverlapPoint({3 + 0.5f, 1 + 0.5f}), nullptr);
}

TEST(PhysicsComponents, CollidersCutFromOneSpriteShareOneTracingUntilItsPixelsChange) {
  World world;
  const SpritePtr sprite = LShapeSprite();
  std::vector<PolygonCollider2D*> colliders;
  for (int i = 0; i < 8; ++i) {
    SceneObject* piece = world.CreateObject("Piece" + std::to_string(i));
    // Three units apart, the one-unit sprites cannot overlap, so a point query can answer with one
    // piece only.
    piece->GetTransform().SetPosition({i * 3.0f, 0, 0});
    piece->AddComponent<SpriteMask>()->sprite = sprite;
    colliders.push_back(piece->AddComponent<PolygonCollider2D>());
  }
  SpriteOutlines& outlines = SpriteOutlines::Of(world);
  // Eight colliders, one trace: the count follows the sprite's pixels, not the number of
  // colliders.
  EXPECT_EQ(outlines.TraceCount(), 1u);
  for (PolygonCollider2D* c : colliders) EXPECT_EQ(c->GetPath(0), colliders[0]->GetPath(0));
  Physics2D& physics = Physics2D::Of(world);
  EXPECT_EQ(physics.OverlapPoint({7 * 3.0f - 0.25f, -0.25f}), colliders[7]);
  EXPECT_EQ(physics.OverlapPoint({7 * 3.0f + 0.25f, 0.25f}), nullptr) << "the last one has the notch too";

  // Filled in, the sprite is a square: a collider made now follows the new pixels.
  for (int y = 0; y < 32; ++y) {
    for (int x = 32; x < 64; ++x) sprite->texture->SetPixel(x, y, {255, 255, 255, 255});
  }
  // Applied after the pixel writes and before the next collider is made. That collider raises the
  // trace count from 1 to 2 although the sprite object is the same.
  sprite->texture->Apply();
  SceneObject* square = world.CreateObject("Square");
  square->GetTransform().SetPosition({-5, 0, 0});
  square->AddComponent<SpriteMask>()->sprite = sprite;
  auto* filled = square->AddComponent<PolygonCollider2D>();
  EXPECT_EQ(outlines.TraceCount(), 2u);
  // This point, (-4.75, 0.25), lies where the notch was, so a stale outline would miss it.
  EXPECT_EQ(physics.OverlapPoint({-5 + 0.25f, 0.25f}), filled);
}

TEST(PhysicsComponents, SetPathReplacesTheShape) {
  World world;
  auto* collider = world.CreateObject("Box")->AddComponent<PolygonCollider2D>();
  // A 4 by 1 rectangle with one corner at the origin. The point (3.5, 0.5) is near its far end,
  // and (-0.2, -0.2) would hit only a shape that reaches past that corner.
  collider->SetPath(0, {{0, 0}, {4, 0}, {4, 1}, {0, 1}});
  EXPECT_EQ(Physics2D::Of(world).OverlapPoint({3.5f, 0.5f}), collider);
  EXPECT_EQ(Physics2D::Of(world).OverlapPoint({-0.2f, -0.2f}), nullptr);
}

TEST(PhysicsComponents, TriggerMessagesStartStayAndStopAsTheSensorMoves) {
  World world;
  for (int i = 0; i < 2; ++i) {
    SceneObject* piece = world.CreateObject("Piece" + std::to_string(i));
    piece->GetTransform().SetPosition({i * 2.0f, 0, 0});
    piece->AddComponent<BoxCollider2D>();
  }
  SceneObject* sensor = world.CreateObject("Sensor");
  sensor->GetTransform().SetPosition({20, 0, 0});
  sensor->AddComponent<CircleCollider2D>()->isTrigger = true;
  sensor->GetComponent<CircleCollider2D>()->radius = 0.1f;
  auto* log = sensor->AddComponent<TriggerLog>();

  // Two frames last about 0.033 s: one physics step, with about 0.013 s carried over. The six
  // frames further down bring that to about 0.113 s, hence five steps.
  world.Step(kFrame);
  world.Step(kFrame);
  EXPECT_TRUE(log->entered.empty());
  sensor->GetTransform().SetPosition({0, 0, 0});
  for (int i = 0; i < 6; ++i) world.Step(kFrame);  // 0.1 s: five physics steps
  EXPECT_EQ(log->entered, std::vector<std::string>{"Piece0"});
  // Five stays in five steps means that the step which reports the enter reports a stay as well.
  EXPECT_EQ(log->stays, 5) << "one report per physics step while the overlap lasts";
  // The sensor jumps straight from one piece to the other, so an exit and an enter are both due
  // within these three frames.
  sensor->GetTransform().SetPosition({2, 0, 0});
  for (int i = 0; i < 3; ++i) world.Step(kFrame);
  EXPECT_EQ(log->entered, (std::vector<std::string>{"Piece0", "Piece1"}));
  EXPECT_EQ(log->exited, std::vector<std::string>{"Piece0"});
}

TEST(PhysicsComponents, LayersTurnedOffDoNotMeet) {
  World world;
  SceneObject* moving = world.CreateObject("Moving");
  moving->SetLayer(7);
  moving->AddComponent<BoxCollider2D>();
  SceneObject* sensor = world.CreateObject("Sensor");
  sensor->AddComponent<BoxCollider2D>()->isTrigger = true;
  auto* log = sensor->AddComponent<TriggerLog>();
  // Neither box is moved, so they overlap from the start and only this layer rule keeps them
  // apart.
  Physics2D::Of(world).SetLayerCollision(0, 7, false);
  for (int i = 0; i < 3; ++i) world.Step(kFrame);
  EXPECT_TRUE(log->entered.empty());
  // Changing the layer of a live object is enough for the pair to meet; no collider is made again.
  moving->SetLayer(0);
  for (int i = 0; i < 3; ++i) world.Step(kFrame);
  EXPECT_EQ(log->entered, std::vector<std::string>{"Moving"});
}

TEST(PhysicsComponents, RaycastPicksTheNearestActiveBox) {
  World world;
  auto make = [&](const char* name, float z) {
    SceneObject* o = world.CreateObject(name);
    o->GetTransform().SetPosition({0, 0, z});
    o->AddComponent<BoxCollider>()->size = {1, 1, 0.1f};
    return o;
  };
  // Made before the nearer box, so an answer taken in creation order would be wrong.
  make("Far", 5);
  SceneObject* near = make("Near", 2);
  const Ray ray{{0, 0, -10}, {0, 0, 1}};
  auto hit = Raycast(world, ray);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->Object(), near);
  // The box at z = 2 is 0.1 deep, so its front face is at 1.95, which is 11.95 from the ray's
  // start at -10.
  EXPECT_NEAR(hit->distance, 11.95f, 1e-3f);
  near->SetActive(false);
  hit = Raycast(world, ray);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->Object().Name(), "Far");
  // Turned round, the ray has both boxes behind it, and those do not count as hits.
  EXPECT_FALSE(Raycast(world, Ray{{0, 0, -10}, {0, 0, -1}}));
}

}  // namespace
}  // namespace jig
