// PhysicsWorld2D: the game's 2D physics over Box2D 2.4, with bodies keyed by an opaque owner id
// (the collider components map their scene objects to ids). A body carries boxes, circles and
// polygon outlines; outlines are cut into convex pieces first, never handed to Box2D concave.
// Run Step() at the fixed physics rate, then read Overlaps() (sensors), BeganContacts() and
// EndedContacts(); OverlapPoint() answers "which collider is at this world point".
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace jig {

enum class BodyType { Static, Kinematic, Dynamic };

struct BodyDef {
  BodyType type = BodyType::Static;
  float gravityScale = 1;
  Vec2 position;
  float angle = 0;  // radians, counter-clockwise
  Vec2 scale{1, 1};
  // Box2D filtering: two shapes meet when each one's category is in the other's mask.
  uint16_t categoryBits = 0x0001;
  uint16_t maskBits = 0xFFFF;
  bool enabled = true;
};

enum class ShapeKind { Box, Circle, Polygon };

// All sizes in the body's unscaled local units; the body's scale is applied on top.
struct ShapeDef {
  ShapeKind kind = ShapeKind::Box;
  Vec2 size{1, 1};         // Box: full width and height
  float radius = 0.5f;     // Circle; scaled by the larger of |scale.x|, |scale.y|
  Vec2 offset;             // Box, Circle: centre
  std::vector<Vec2> path;  // Polygon: one closed outline, any winding, may be concave
  bool isTrigger = false;  // a sensor: reported in Overlaps(), never pushes or is pushed
  float density = 1;
  float friction = 0.4f;
  float restitution = 0;

  static ShapeDef Box(Vec2 size, Vec2 offset = {}, bool isTrigger = false);
  static ShapeDef Circle(float radius, Vec2 offset = {}, bool isTrigger = false);
  static ShapeDef Polygon(std::vector<Vec2> path, bool isTrigger = false);
};

// A sensor body and another body whose shapes overlap after the step.
struct OverlapPair {
  uint64_t sensorOwner = 0;
  uint64_t otherOwner = 0;
  bool operator==(const OverlapPair&) const = default;
};

// Two bodies whose solid (non-sensor) shapes touch; ownerA < ownerB.
struct ContactPair {
  uint64_t ownerA = 0;
  uint64_t ownerB = 0;
  bool operator==(const ContactPair&) const = default;
};

struct BodyState {
  Vec2 position;
  float angle = 0;
  Vec2 linearVelocity;
  bool awake = false;
  bool enabled = false;
};

struct PointQuery {
  bool includeTriggers = true;
  uint16_t maskBits = 0xFFFF;  // categories that may answer
};

struct PhysicsWorldDef {
  Vec2 gravity{0, 0};
  int velocityIterations = 8;
  int positionIterations = 3;
};

class PhysicsWorld2D {
 public:
  explicit PhysicsWorld2D(const PhysicsWorldDef& def = {});
  ~PhysicsWorld2D();
  PhysicsWorld2D(const PhysicsWorld2D&) = delete;
  PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

  // False (and nothing changes) when the owner already has a body.
  bool CreateBody(uint64_t ownerId, const BodyDef& def);
  bool DestroyBody(uint64_t ownerId);
  bool HasBody(uint64_t ownerId) const;
  size_t BodyCount() const;

  // Replaces every shape of the body. Polygon outlines are decomposed here, once; a shape that
  // ends up with no usable area (after scaling too) simply has no fixture.
  bool SetShapes(uint64_t ownerId, std::vector<ShapeDef> shapes);
  // Moves the body and wakes it. The scale is baked into the fixtures, which are rebuilt only
  // when the scale differs from the previous one.
  bool SetTransform(uint64_t ownerId, Vec2 position, float angleRadians, Vec2 scale = {1, 1});
  bool SetBodyType(uint64_t ownerId, BodyType type);
  bool SetGravityScale(uint64_t ownerId, float gravityScale);
  bool SetLinearVelocity(uint64_t ownerId, Vec2 velocity);
  bool SetEnabled(uint64_t ownerId, bool enabled);
  bool SetFilter(uint64_t ownerId, uint16_t categoryBits, uint16_t maskBits);
  std::optional<BodyState> GetBodyState(uint64_t ownerId) const;
  // Box2D fixtures the body holds now (one per convex piece, box or circle).
  int FixtureCount(uint64_t ownerId) const;

  // One fixed step (velocity/position iterations from the def), then the reports below are rebuilt.
  void Step(float dt);

  // Every (sensor, other) pair overlapping after the last step, each once, ordered by the sensor's
  // then the other's creation. Tested shape against shape after the step, so a pair is reported on
  // every step it lasts whatever the body types and even while both sleep (Box2D's own sensor
  // contacts need a dynamic body and an awake one). Shapes count as overlapping within Box2D's
  // polygon skin (about 0.01 units per polygon), as Box2D's own contacts do.
  const std::vector<OverlapPair>& Overlaps() const;
  // Solid contacts that started / stopped touching during the last step (sorted by owner ids).
  // These come from Box2D's contacts, so at least one of the two bodies must be dynamic. A body
  // destroyed or disabled while touching appears in the next step's EndedContacts().
  const std::vector<ContactPair>& BeganContacts() const;
  const std::vector<ContactPair>& EndedContacts() const;

  // The body whose shape contains the world point; when several do, the one created last wins
  // (scene objects created later are the ones drawn and placed on top in this game's scenes).
  std::optional<uint64_t> OverlapPoint(Vec2 worldPoint, const PointQuery& query = {}) const;
  // Every body containing the point, created last first.
  std::vector<uint64_t> OverlapPointAll(Vec2 worldPoint, const PointQuery& query = {}) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace jig
