/*
 * Turns a sprite, its size and an optional draw rect into one quad command. PartOf does the
 * clipping in local units and also records which share of the whole drawing is left. CornersOf
 * turns that part into world corners, and AppendCommands uses the shares to cut the texture
 * coordinates to match. HasSomethingToDraw, WorldCorners and AppendCommands all rely on PartOf, so
 * they agree on what is visible.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/render/draw_list_writer.h"

namespace jig {

Vec2 SpriteRenderer::Size() const {
  if (hasSize) return size;
  return sprite ? sprite->Size() : Vec2{};
}

namespace {

// The drawn part of a sprite quad: local rectangle [x0, x1] x [y0, y1] and the share of the whole
// drawing it starts and ends at along each axis.
struct DrawnPart {
  float x0, y0, x1, y1;
  float s0 = 0, t0 = 0, s1 = 1, t1 = 1;
  // Written as a negated test so that inverted edges, left when the draw rect misses the sprite,
  // count as empty too.
  bool Empty() const { return !(x1 > x0 && y1 > y0); }
};

DrawnPart PartOf(const Sprite& sprite, Vec2 size, bool hasDrawRect, const Rect& drawRect) {
  DrawnPart p;
  p.x0 = -sprite.pivot.x * size.x;
  p.y0 = -sprite.pivot.y * size.y;
  p.x1 = p.x0 + size.x;
  p.y1 = p.y0 + size.y;
  // A zero size must leave here, before the divisions by size below; its part has no area, so
  // Empty reports true for it.
  if (!hasDrawRect || size.x == 0 || size.y == 0) return p;
  const float fullX0 = p.x0, fullY0 = p.y0;
  p.x0 = std::max(p.x0, drawRect.x);
  p.y0 = std::max(p.y0, drawRect.y);
  p.x1 = std::min(p.x1, drawRect.xMax());
  p.y1 = std::min(p.y1, drawRect.yMax());
  // Shares are measured from the uncut edges. With size.x = 4 and a centred pivot the drawing
  // spans -2 to 2; a draw rect from -1 to 1 gives s0 = 0.25 and s1 = 0.75.
  p.s0 = (p.x0 - fullX0) / size.x;
  p.s1 = (p.x1 - fullX0) / size.x;
  p.t0 = (p.y0 - fullY0) / size.y;
  p.t1 = (p.y1 - fullY0) / size.y;
  return p;
}

std::array<Vec3, 4> CornersOf(const Mat4& m, const DrawnPart& p) {
  const auto& a = m.m;
  auto at = [&](float x, float y) {
    return Vec3{a[0] * x + a[4] * y + a[12], a[1] * x + a[5] * y + a[13], a[2] * x + a[6] * y + a[14]};
  };
  return {at(p.x0, p.y0), at(p.x1, p.y0), at(p.x1, p.y1), at(p.x0, p.y1)};
}

}  // namespace

bool SpriteRenderer::HasSomethingToDraw() const {
  return sprite != nullptr && (!hasDrawRect || !PartOf(*sprite, Size(), true, drawRect).Empty());
}

std::array<Vec3, 4> SpriteRenderer::WorldCorners() const {
  const Mat4& m = GetTransform().LocalToWorld();
  if (!sprite) {
    // Without a sprite all four corners collapse to the object's world position, so Bounds is a
    // single point there.
    const Vec3 p{m.m[12], m.m[13], m.m[14]};
    return {p, p, p, p};
  }
  if (!hasDrawRect) return SpriteQuadCorners(m, *sprite, Size());
  return CornersOf(m, PartOf(*sprite, Size(), true, drawRect));
}

Aabb SpriteRenderer::Bounds() const {
  const auto corners = WorldCorners();
  return Aabb::Around(corners.data(), 4);
}

void SpriteRenderer::AppendCommands(DrawListWriter& out, StencilTest stencil) const {
  if (!sprite) return;
  const Material& mat = EffectiveMaterial();
  const DrawnPart part = PartOf(*sprite, Size(), hasDrawRect, drawRect);
  // Must come before Next, so that a fully clipped sprite adds no command.
  if (hasDrawRect && part.Empty()) return;
  QuadCmd& q = out.Next<QuadCmd>();
  if (hasDrawRect) {
    q.corners = CornersOf(GetTransform().LocalToWorld(), part);
    const auto full = SpriteQuadUvs(sprite.get(), flipX, flipY);
    const Vec2 uv0 = full[0], uv1 = full[2];  // lower-left and upper-right of the whole drawing
    // Interpolating between the already flipped coordinates makes flips work with a draw rect:
    // with flipX on a whole texture u runs from 1 to 0, so a share of 0.25 gives u = 0.75.
    const float u0 = uv0.x + (uv1.x - uv0.x) * part.s0, u1 = uv0.x + (uv1.x - uv0.x) * part.s1;
    const float v0 = uv0.y + (uv1.y - uv0.y) * part.t0, v1 = uv0.y + (uv1.y - uv0.y) * part.t1;
    q.uvs = {Vec2{u0, v0}, Vec2{u1, v0}, Vec2{u1, v1}, Vec2{u0, v1}};
  } else {
    q.corners = SpriteQuadCorners(GetTransform().LocalToWorld(), *sprite, Size());
    q.uvs = SpriteQuadUvs(sprite.get(), flipX, flipY);
  }
  // Added after the transform, so the offset is in world units and is neither rotated nor scaled
  // with the object. WorldCorners and Bounds leave it out; DrawnBounds includes it.
  if (mat.offset.x != 0 || mat.offset.y != 0) {
    for (Vec3& c : q.corners) c += Vec3{mat.offset, 0};
  }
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
  in.Field("hasDrawRect", hasDrawRect);
  // The rect's values are listed only while it is in use, since ClearDrawRect leaves the old ones
  // in place.
  if (hasDrawRect) {
    in.ReadOnly("drawRectMin", Vec2{drawRect.x, drawRect.y});
    in.ReadOnly("drawRectSize", Vec2{drawRect.width, drawRect.height});
  }
  in.Field("maskInteraction", maskInteraction);
  in.ReadOnly("material", EffectiveMaterial().name);
}

}  // namespace jig
