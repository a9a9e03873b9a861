// Renderer: what the world renderers (SpriteRenderer, MeshRenderer, ParticleBurst) share: a sorting
// order, a mask interaction and the hooks the per-frame draw-list builder calls. Enabled renderers of
// active objects register themselves with the world's RenderRegistry, so building a frame never walks
// the object tree. Also the world-space box type (Aabb) and the sprite quad helpers the renderers share.
#pragma once
#include <array>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite.h"

namespace jig {

class DrawListWriter;
class SceneObject;

// How a renderer reacts to sprite masks (see SpriteMask for which masks act on it).
enum class SpriteMaskInteraction {
  None,                // masks are ignored
  VisibleInsideMask,   // drawn only where an acting mask covers it
  VisibleOutsideMask,  // drawn only where no acting mask covers it
};
const char* EnumName(SpriteMaskInteraction value);

// World-space axis-aligned box.
struct Aabb {
  Vec3 min;
  Vec3 max;

  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Size() const { return max - min; }
  bool Contains(Vec3 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
  void Encapsulate(const Aabb& other);
  // The box around the given points.
  static Aabb Around(const Vec3* points, int count);
};

class Renderer : public Component {
 public:
  int sortingOrder = 0;
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

  // World box of what it draws (without a material's offset).
  virtual Aabb Bounds() const = 0;
  // World box of the commands it appends, a material's offset included: what masks must meet to act on it.
  virtual Aabb DrawnBounds() const { return Bounds(); }
  // False when there is nothing to draw (no sprite, no mesh, no live particle).
  virtual bool HasSomethingToDraw() const = 0;
  // The sprite it draws plainly, whose opaque texels then hide what lies under them; null when it has
  // none (the draw-list builder still checks colour, blend and shade on the quad itself).
  virtual SpritePtr OccludingSprite() const { return nullptr; }
  // Meshes are drawn with the depth test; a camera's pass turns it on when it draws one.
  virtual bool UsesDepthTest() const { return false; }
  // Appends this renderer's commands; `stencil` is the test against the current mask pass.
  virtual void AppendCommands(DrawListWriter& out, StencilTest stencil) const = 0;

  // Subclasses that override these must call them.
  void OnEnable() override;
  void OnDisable() override;
};

// The box moved by a material's world offset.
Aabb OffsetBounds(Aabb box, Vec2 offset);

// The renderer bounds of an object and its active descendants; none when nothing there draws.
std::optional<Aabb> WorldBoundsOf(const SceneObject& object);

// A sprite's quad of the given size (its pivot at the local origin) under `localToWorld`, in the
// draw list's corner order: lower-left, lower-right, upper-right, upper-left.
std::array<Vec3, 4> SpriteQuadCorners(const Mat4& localToWorld, const Sprite& sprite, Vec2 size);
// Texture coordinates of the sprite's rectangle, v up (0 at the texture's bottom row); the whole
// texture when the sprite has none.
std::array<Vec2, 4> SpriteQuadUvs(const Sprite* sprite, bool flipX = false, bool flipY = false);

}  // namespace jig
