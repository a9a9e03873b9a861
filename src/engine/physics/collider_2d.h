// 2D colliders: components that give their scene object a shape in the 2D physics world.
// BoxCollider2D, CircleCollider2D and PolygonCollider2D (outline paths, traced from the object's
// sprite when it is added) follow their object's position, rotation and scale every physics step.
// A Rigidbody2D on the same object makes the body dynamic or kinematic; otherwise it is static.
#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_world_2d.h"

namespace jig {

class Collider2D : public Component {
 public:
  bool isTrigger = false;
  Vec2 offset;

  // The shapes in the object's unscaled local units.
  virtual std::vector<ShapeDef> Shapes() const = 0;
  // Changes whenever a field that shapes the collider changes (fields are public, so the physics
  // world compares this before every step rather than relying on callers to say so).
  virtual size_t ShapeSignature() const;
  // Asks for the shapes to be handed to the physics world again at the next step.
  void MarkShapesDirty() { shapesDirty = true; }
  bool ShapesDirty() const { return shapesDirty || ShapeSignature() != appliedSignature; }
  void ClearShapesDirty() {
    shapesDirty = false;
    appliedSignature = ShapeSignature();
  }
  // Whether the world point lies inside this collider (as the physics world sees it now).
  bool OverlapPoint(Vec2 worldPoint) const;

  void OnEnable() override;
  void OnDisable() override;
  void Describe(Inspector& in) override;

 protected:
  Collider2D() = default;
  Collider2D(const Collider2D& o) : Component(o), isTrigger(o.isTrigger), offset(o.offset) {}
  static size_t Mix(size_t seed, float value);

 private:
  bool shapesDirty = true;
  size_t appliedSignature = 0;
};

class BoxCollider2D final : public Collider2D {
  JIG_COMPONENT(BoxCollider2D)
 public:
  Vec2 size{1, 1};
  std::vector<ShapeDef> Shapes() const override;
  size_t ShapeSignature() const override;
  void Describe(Inspector& in) override;
};

class CircleCollider2D final : public Collider2D {
  JIG_COMPONENT(CircleCollider2D)
 public:
  float radius = 0.5f;
  std::vector<ShapeDef> Shapes() const override;
  size_t ShapeSignature() const override;
  void Describe(Inspector& in) override;
};

class PolygonCollider2D final : public Collider2D {
  JIG_COMPONENT(PolygonCollider2D)
 public:
  // Traces the outline of the object's sprite (sprite renderer first, then sprite mask) when it
  // is created without paths.
  void OnCreate() override;

  int PathCount() const { return static_cast<int>(paths.size()); }
  std::vector<Vec2> GetPath(int index) const;
  void SetPath(int index, std::vector<Vec2> points);
  void SetPathCount(int count);
  // Total number of points over all paths.
  int PointCount() const;
  std::vector<ShapeDef> Shapes() const override;
  size_t ShapeSignature() const override;
  void Describe(Inspector& in) override;

 private:
  std::vector<std::vector<Vec2>> paths;
  size_t pathVersion = 0;
};

// The body settings of the object's colliders.
class Rigidbody2D final : public Component {
  JIG_COMPONENT(Rigidbody2D)
 public:
  BodyType bodyType = BodyType::Dynamic;
  float gravityScale = 1;
  void OnEnable() override;
  void OnDisable() override;
  void Describe(Inspector& in) override;
};

const char* EnumName(BodyType type);

}  // namespace jig
