// InkRects: the parts of a texture's rect that can colour a pixel, as a few rectangles, kept by the world
// per texture version and rect so the draw-list builder can leave out the fully transparent rest of a
// quad (the hollow of an outline, the corners around a triangle): a texel of alpha 0 changes no pixel
// in any blend or shade mode and writes no stencil. The rectangles cover every texel with alpha above 0
// grown by kMargin texels, the farthest a filter reaches at up to twice minified.
//   if (const auto* parts = InkRects::Of(world).Get(texture, uvMin, uvMax)) { /* s, t in 0..1 */ }
#pragma once
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/core/world_service.h"
#include "engine/render/opaque_rects.h"
#include "engine/render/texture.h"

namespace jig {

// A rectangle of a quad in its own coordinates: s from corner 0 to 1, t from corner 0 to 3.
struct QuadPart {
  float s0 = 0, t0 = 0, s1 = 1, t1 = 1;
  bool operator==(const QuadPart&) const = default;
};

// Where the texels of [x0, x1) x [y0, y1) (y from the top row) hold ink, grown by `margin` texels, as
// rectangles in texel coordinates: rows of blocks of `block` texels, runs of inked blocks merged along a
// row and equal rows merged down.
std::vector<TexelRect> InkedTexelBoxes(const Texture& texture, TexelRect within, int block, int margin);

class InkRects final : public WorldService {
 public:
  using WorldService::WorldService;
  static InkRects& Of(World& world) { return world.Service<InkRects>(); }

  static constexpr int kMargin = 4;

  // The parts of a quad with texture coordinates uvMin..uvMax (v up; s runs with u, t with v) worth
  // drawing, in the rect's 0..1 coordinates with s0 < s1 and t0 < t1; empty when no texel holds ink.
  // Null when so little is transparent that the whole quad is cheaper than its parts.
  const std::vector<QuadPart>* Get(const Texture& texture, Vec2 uvMin, Vec2 uvMax);

 private:
  using Key = std::tuple<const Texture*, uint64_t, float, float, float, float>;
  struct Entry {
    bool whole = false;
    std::vector<QuadPart> parts;
  };
  std::map<Key, Entry> entries;
  // Per texture version: whether any texel is transparent at all. Most textures (pictures, photos) have
  // none and are drawn whole however many rects of them are drawn.
  std::map<std::pair<const Texture*, uint64_t>, bool> hasClearTexels;
};

}  // namespace jig
