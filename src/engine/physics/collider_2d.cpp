/*
 * Turns collider fields into shape lists for Physics2D and lets it notice when they change.
 * Enabling a collider registers it with that service, which asks for Shapes() again when the
 * signature differs from the one last applied or the shapes were marked dirty. Polygon paths enter
 * the signature through a version number that their setters raise. A Rigidbody2D only holds
 * settings, and switching it on or off makes the service look them up anew.
 */
#include "engine/physics/collider_2d.h"

#include <functional>

#include "engine/core/scene_object.h"
#include "engine/geometry/polygon.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/sprite_outlines.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"

namespace jig {

const char* EnumName(BodyType type) {
  switch (type) {
    case BodyType::Static:
      return "Static";
    case BodyType::Kinematic:
      return "Kinematic";
    case BodyType::Dynamic:
      return "Dynamic";
  }
  return "Static";
}

void Collider2D::OnEnable() { Physics2D::Of(GetWorld()).Register(*this); }
void Collider2D::OnDisable() { Physics2D::Of(GetWorld()).Unregister(*this); }

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  auto& physics = Physics2D::Of(GetWorld());
  // Searches every collider at the point, not just the topmost, so one covered by another still
  // answers true; triggers count as well.
  for (Collider2D* c : physics.OverlapPointAll(worldPoint, true)) {
    if (c == this) return true;
  }
  return false;
}

// Folds one value into a running hash. The seed is shifted and mixed back in, so order matters:
// sizes 2 by 1 and 1 by 2 generally give different results.
size_t Collider2D::Mix(size_t seed, float value) {
  return seed ^ (std::hash<float>{}(value) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

size_t Collider2D::ShapeSignature() const {
  // The flag picks the starting seed, so flipping isTrigger alone counts as a change of shape.
  size_t h = Mix(isTrigger ? 1 : 2, offset.x);
  return Mix(h, offset.y);
}

size_t BoxCollider2D::ShapeSignature() const { return Mix(Mix(Collider2D::ShapeSignature(), size.x), size.y); }
size_t CircleCollider2D::ShapeSignature() const { return Mix(Collider2D::ShapeSignature(), radius); }
size_t PolygonCollider2D::ShapeSignature() const {
  return Mix(Collider2D::ShapeSignature(), static_cast<float>(pathVersion));
}

void Collider2D::Describe(Inspector& in) {
  in.Field("isTrigger", isTrigger);
  in.Field("offset", offset);
}

std::vector<ShapeDef> BoxCollider2D::Shapes() const { return {ShapeDef::Box(size, offset, isTrigger)}; }

void BoxCollider2D::Describe(Inspector& in) {
  Collider2D::Describe(in);
  in.Field("size", size);
}

std::vector<ShapeDef> CircleCollider2D::Shapes() const { return {ShapeDef::Circle(radius, offset, isTrigger)}; }

void CircleCollider2D::Describe(Inspector& in) {
  Collider2D::Describe(in);
  in.Field("radius", radius);
}

void PolygonCollider2D::OnCreate() {
  if (!paths.empty()) return;
  SpritePtr sprite;
  // A renderer without a sprite doesn't end the search; the mask is tried next.
  if (auto* r = Object().GetComponent<SpriteRenderer>(); r && r->sprite)
    sprite = r->sprite;
  else if (auto* m = Object().GetComponent<SpriteMask>(); m && m->sprite)
    sprite = m->sprite;
  if (sprite) paths = SpriteOutlines::Of(GetWorld()).Get(sprite);
  ++pathVersion;
  // Covers both an object without a sprite and a sprite whose outline came back empty.
  if (paths.empty()) {
    // Nothing to trace: a unit square, so the object can still be picked.
    paths.push_back({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
  }
  MarkShapesDirty();
}

std::vector<Vec2> PolygonCollider2D::GetPath(int index) const {
  if (index < 0 || index >= PathCount()) return {};
  return paths[static_cast<size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::vector<Vec2> points) {
  if (index < 0) return;
  // Writing past the end grows the list: index 3 on a collider with one path makes four, and paths
  // 1 and 2 stay empty until set.
  if (index >= PathCount()) paths.resize(static_cast<size_t>(index) + 1);
  paths[static_cast<size_t>(index)] = std::move(points);
  ++pathVersion;
  MarkShapesDirty();
}

void PolygonCollider2D::SetPathCount(int count) {
  // A negative count clears the list, and a larger one adds empty paths.
  paths.resize(static_cast<size_t>(std::max(0, count)));
  ++pathVersion;
  MarkShapesDirty();
}

int PolygonCollider2D::PointCount() const {
  int n = 0;
  for (const auto& p : paths) n += static_cast<int>(p.size());
  return n;
}

std::vector<ShapeDef> PolygonCollider2D::Shapes() const {
  std::vector<ShapeDef> shapes;
  for (const auto& path : paths) {
    // Fewer than three points enclose no area; this also passes over the empty paths that SetPath
    // and SetPathCount can leave.
    if (path.size() < 3) continue;
    // The offset goes onto a copy, so the stored paths stay unshifted and repeated calls don't add
    // it up.
    std::vector<Vec2> moved = path;
    for (Vec2& p : moved) p += offset;
    shapes.push_back(ShapeDef::Polygon(std::move(moved), isTrigger));
  }
  return shapes;
}

void PolygonCollider2D::Describe(Inspector& in) {
  Collider2D::Describe(in);
  int pathCount = PathCount();
  int pointCount = PointCount();
  in.Field("pathCount", pathCount);
  in.Field("pointCount", pointCount);
}

// This only marks the object's colliders; the new body type and gravity reach the physics world at
// their next sync.
void Rigidbody2D::OnEnable() { Physics2D::Of(GetWorld()).RefreshBodyOf(Object()); }
void Rigidbody2D::OnDisable() { Physics2D::Of(GetWorld()).RefreshBodyOf(Object()); }

void Rigidbody2D::Describe(Inspector& in) {
  in.Field("bodyType", bodyType);
  in.Field("gravityScale", gravityScale);
}

}  // namespace jig
