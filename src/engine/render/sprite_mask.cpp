/*
 * Places a mask's quad in the world and enters the mask in the world's RenderRegistry while it is
 * enabled, which is where the draw-list builder finds it.
 */
#include "engine/render/sprite_mask.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/render_registry.h"

namespace jig {

std::array<Vec3, 4> SpriteMask::WorldCorners() const {
  const Mat4& m = GetTransform().LocalToWorld();
  // Without a sprite the quad collapses to the object's position, read from the matrix's
  // translation elements 12 to 14.
  if (!sprite) {
    const Vec3 p{m.m[12], m.m[13], m.m[14]};
    return {p, p, p, p};
  }
  return SpriteQuadCorners(m, *sprite, sprite->Size());
}

Aabb SpriteMask::Bounds() const {
  const auto corners = WorldCorners();
  return Aabb::Around(corners.data(), 4);
}

void SpriteMask::Describe(Inspector& in) {
  in.Field("sprite", sprite);
  in.Field("alphaCutoff", alphaCutoff);
  in.Field("isCustomRangeActive", isCustomRangeActive);
  in.Field("frontSortingOrder", frontSortingOrder);
  in.Field("backSortingOrder", backSortingOrder);
}

void SpriteMask::OnEnable() { GetWorld().Service<RenderRegistry>().Add(*this); }

void SpriteMask::OnDisable() {
  if (auto* registry = GetWorld().FindService<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace jig
