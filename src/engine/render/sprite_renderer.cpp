/*
 * Turns a sprite, its drawing size and its material into one QuadCmd for the draw list. Size()
 * feeds both WorldCorners, from which Bounds is taken, and AppendCommands, so a size that was set
 * stretches the box and the picture alike.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/scene_object.h"
#include "engine/render/draw_list_writer.h"

namespace jig {

Vec2 SpriteRenderer::Size() const {
  // A size that was set is returned even while there is no sprite.
  if (hasSize) return size;
  return sprite ? sprite->Size() : Vec2{};
}

std::array<Vec3, 4> SpriteRenderer::WorldCorners() const {
  const Mat4& m = GetTransform().LocalToWorld();
  if (!sprite) {
    const Vec3 p{m.m[12], m.m[13], m.m[14]};
    return {p, p, p, p};
  }
  return SpriteQuadCorners(m, *sprite, Size());
}

Aabb SpriteRenderer::Bounds() const {
  const auto corners = WorldCorners();
  return Aabb::Around(corners.data(), 4);
}

void SpriteRenderer::AppendCommands(DrawListWriter& out, StencilTest stencil) const {
  if (!sprite) return;
  const Material& mat = EffectiveMaterial();
  QuadCmd& q = out.Next<QuadCmd>();
  q.corners = SpriteQuadCorners(GetTransform().LocalToWorld(), *sprite, Size());
  // The offset is added after the transform, so it is in world units and the object's rotation and
  // scale do not change it.
  if (mat.offset.x != 0 || mat.offset.y != 0) {
    for (Vec3& c : q.corners) c += Vec3{mat.offset, 0};
  }
  q.uvs = SpriteQuadUvs(sprite.get(), flipX, flipY);
  q.texture = sprite->texture.get();
  q.color = color * mat.color;
  q.shade = mat.shade;
  q.blend = mat.blend;
  q.stencil = stencil;
  q.sourceId = Object().InstanceId();
  q.sortingOrder = sortingOrder;
}

void SpriteRenderer::Describe(Inspector& in) {
  in.Field("sprite", sprite);
  in.Field("color", color);
  in.Field("sortingOrder", sortingOrder);
  in.Field("hasSize", hasSize);
  in.ReadOnly("size", Size());
  in.Field("flipX", flipX);
  in.Field("flipY", flipY);
  in.Field("maskInteraction", maskInteraction);
  in.ReadOnly("material", EffectiveMaterial().name);
}

}  // namespace jig
