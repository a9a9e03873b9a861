/*
 * Holds what the renderers share: box arithmetic, joining and leaving the world's registry, and
 * the corners and texture coordinates of a sprite quad. Enabling a renderer adds it to the
 * registry and disabling removes it. SpriteQuadCorners and SpriteQuadUvs use the same corner
 * order, so their results pair up index by index.
 */
#include "engine/render/renderer_base.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/render_registry.h"

namespace jig {

const char* EnumName(SpriteMaskInteraction value) {
  switch (value) {
    case SpriteMaskInteraction::None:
      return "None";
    case SpriteMaskInteraction::VisibleInsideMask:
      return "VisibleInsideMask";
    case SpriteMaskInteraction::VisibleOutsideMask:
      return "VisibleOutsideMask";
  }
  return "None";
}

void Aabb::Encapsulate(const Aabb& o) {
  min = {std::min(min.x, o.min.x), std::min(min.y, o.min.y), std::min(min.z, o.min.z)};
  max = {std::max(max.x, o.max.x), std::max(max.y, o.max.y), std::max(max.z, o.max.z)};
}

Aabb Aabb::Around(const Vec3* points, int count) {
  if (count <= 0) return {};
  // Growing from the first point, not from a default box, keeps the result tight around the points
  // given.
  Aabb box{points[0], points[0]};
  for (int i = 1; i < count; ++i) box.Encapsulate({points[i], points[i]});
  return box;
}

Aabb OffsetBounds(Aabb box, Vec2 offset) {
  box.min += Vec3{offset, 0};
  box.max += Vec3{offset, 0};
  return box;
}

void Renderer::OnEnable() { GetWorld().Service<RenderRegistry>().Add(*this); }

void Renderer::OnDisable() {
  // The lookup may return null, and then there is no list to leave.
  if (auto* registry = GetWorld().FindService<RenderRegistry>()) registry->Remove(*this);
}

std::optional<Aabb> WorldBoundsOf(const SceneObject& object) {
  std::optional<Aabb> result;
  for (Renderer* r : object.GetComponentsInChildren<Renderer>()) {
    // Skipped renderers must not stretch the box; if all are skipped the result stays empty.
    if (!r->Enabled() || !r->HasSomethingToDraw()) continue;
    const Aabb box = r->Bounds();
    if (result) {
      result->Encapsulate(box);
    } else {
      result = box;
    }
  }
  return result;
}

std::array<Vec3, 4> SpriteQuadCorners(const Mat4& m, const Sprite& sprite, Vec2 size) {
  // The pivot lands on the local origin: pivot (0.5, 0.5) and size (2, 1) give x from -1 to 1 and
  // y from -0.5 to 0.5.
  const float x0 = -sprite.pivot.x * size.x, y0 = -sprite.pivot.y * size.y;
  const float x1 = x0 + size.x, y1 = y0 + size.y;
  // The quad lies in the local z = 0 plane: p = column0 * x + column1 * y + column3.
  const auto& a = m.m;
  auto at = [&](float x, float y) {
    return Vec3{a[0] * x + a[4] * y + a[12], a[1] * x + a[5] * y + a[13], a[2] * x + a[6] * y + a[14]};
  };
  return {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)};
}

std::array<Vec2, 4> SpriteQuadUvs(const Sprite* sprite, bool flipX, bool flipY) {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  // The size checks keep the divisions below from dividing by zero; otherwise the full 0..1 range
  // stands. For a 256-wide texture, a rect from x = 64 with width 128 gives u from 0.25 to 0.75.
  if (sprite && sprite->texture && sprite->texture->Width() > 0 && sprite->texture->Height() > 0) {
    const float w = static_cast<float>(sprite->texture->Width());
    const float h = static_cast<float>(sprite->texture->Height());
    u0 = sprite->rect.x / w;
    u1 = sprite->rect.xMax() / w;
    v0 = sprite->rect.y / h;
    v1 = sprite->rect.yMax() / h;
  }
  // Flipping swaps texture coordinates and leaves the corners alone, so the quad's winding does
  // not change.
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(v0, v1);
  return {Vec2{u0, v0}, Vec2{u1, v0}, Vec2{u1, v1}, Vec2{u0, v1}};
}

}  // namespace jig
