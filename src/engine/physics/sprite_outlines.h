// SpriteOutlines: the traced outlines (TraceOutline) of the sprites colliders are cut from, kept by the
// world so that every collider made from one sprite (each piece of a puzzle shares its mask) pays for
// one tracing, not one each. An entry is traced again when its sprite's texture, pixels, rect, pivot
// or scale change; entries of sprites no longer alive are dropped as the cache grows.
//   const auto& paths = SpriteOutlines::Of(world).Get(sprite);  // paths[0]: the largest outline
#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/core/world_service.h"
#include "engine/render/sprite.h"

namespace jig {

class SpriteOutlines final : public WorldService {
 public:
  using Paths = std::vector<std::vector<Vec2>>;

  using WorldService::WorldService;
  static SpriteOutlines& Of(World& world) { return world.Service<SpriteOutlines>(); }

  // TraceOutline(*sprite) at the default threshold; empty for a null sprite.
  const Paths& Get(const SpritePtr& sprite);
  size_t TraceCount() const { return traces; }

 private:
  struct Entry {
    std::weak_ptr<const Sprite> sprite;
    std::weak_ptr<const Texture> texture;
    uint64_t version = 0;
    Rect rect;
    Vec2 pivot;
    float pixelsPerUnit = 0;
    Paths paths;
  };
  std::unordered_map<const Sprite*, Entry> entries;
  size_t sweepAt = 64;
  size_t traces = 0;
};

}  // namespace jig
