// OpaqueRects: the largest rectangle of fully opaque texels of a sprite, kept by the world per sprite so
// the draw-list builder can tell which part of a plainly drawn sprite hides everything under it (see
// Camera::cullHiddenQuads). Worked out again when the sprite's texture, pixels or rect change; entries
// of sprites no longer alive are dropped as the cache grows.
//   if (auto r = OpaqueRects::Of(world).Get(sprite)) { /* r->x.. in texture coordinates, v up */ }
#pragma once
#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/core/world_service.h"
#include "engine/render/sprite.h"

namespace jig {

class OpaqueRects final : public WorldService {
 public:
  using WorldService::WorldService;
  static OpaqueRects& Of(World& world) { return world.Service<OpaqueRects>(); }

  // In texture coordinates (0..1, v up, like SpriteQuadUvs); none when no texel of the sprite's rect
  // is fully opaque.
  std::optional<Rect> Get(const SpritePtr& sprite);

 private:
  struct Entry {
    std::weak_ptr<const Sprite> sprite;
    std::weak_ptr<const Texture> texture;
    uint64_t version = 0;
    Rect rect;
    std::optional<Rect> opaque;
  };
  std::unordered_map<const Sprite*, Entry> entries;
  size_t sweepAt = 64;
};

// Texel bounds [x0, x1) x [y0, y1), y counted from the texture's top row.
struct TexelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int Area() const { return (x1 - x0) * (y1 - y0); }
};

// The largest axis-aligned rectangle of texels with alpha 255 inside `within`; none when there is none.
std::optional<TexelRect> LargestOpaqueRect(const Texture& texture, TexelRect within);

}  // namespace jig
