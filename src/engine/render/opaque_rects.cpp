/*
 * Finds the largest fully opaque rectangle (alpha 255) inside a sprite's rect and remembers it per
 * sprite. Get reuses an entry while the sprite, its texture, the texture's version and the rect
 * are unchanged; otherwise it clamps the rect to the texture and has LargestOpaqueRect search it.
 * A search that finds nothing is remembered too.
 */
#include "engine/render/opaque_rects.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace jig {

std::optional<TexelRect> LargestOpaqueRect(const Texture& texture, TexelRect within) {
  const int w = within.x1 - within.x0, h = within.y1 - within.y0;
  if (w <= 0 || h <= 0) return std::nullopt;
  // Row by row, the run of opaque texels above each column; the largest rectangle under that skyline
  // comes from a stack of rising heights (linear per row).
  std::vector<int> heights(static_cast<size_t>(w) + 1, 0);
  std::vector<int> stack;
  stack.reserve(static_cast<size_t>(w) + 1);
  TexelRect best;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool opaque = texture.GetPixel(within.x0 + x, within.y0 + y).a == 255;
      heights[static_cast<size_t>(x)] = opaque ? heights[static_cast<size_t>(x)] + 1 : 0;
    }
    stack.clear();
    for (int x = 0; x <= w; ++x) {
      const int hx = heights[static_cast<size_t>(x)];  // heights[w] stays 0 and empties the stack
      // The stack holds column indices. Heights 2, 3, 1: at the third column the 3 is popped with
      // width 1 (area 3), then the 2 with width 2 (area 4, the best); the closing 0 pops the 1
      // with width 3.
      while (!stack.empty() && heights[static_cast<size_t>(stack.back())] >= hx) {
        const int top = heights[static_cast<size_t>(stack.back())];
        stack.pop_back();
        const int left = stack.empty() ? 0 : stack.back() + 1;
        const TexelRect r{within.x0 + left, within.y0 + y - top + 1, within.x0 + x, within.y0 + y + 1};
        if (top > 0 && r.Area() > best.Area()) best = r;
      }
      stack.push_back(x);
    }
  }
  if (best.Area() <= 0) return std::nullopt;
  return best;
}

std::optional<Rect> OpaqueRects::Get(const SpritePtr& sprite) {
  if (!sprite || !sprite->texture) return std::nullopt;
  Entry& e = entries[sprite.get()];
  // Entries are keyed by raw address, which a new sprite may reuse, so the weak pointer must still
  // lead to this very sprite.
  const bool fresh = e.sprite.lock() == sprite && e.texture.lock() == sprite->texture &&
                     e.version == sprite->texture->Version() && e.rect == sprite->rect;
  if (fresh) return e.opaque;
  e.sprite = sprite;
  e.texture = sprite->texture;
  e.version = sprite->texture->Version();
  e.rect = sprite->rect;
  e.opaque.reset();
  const Texture& tex = *sprite->texture;
  const int texW = tex.Width(), texH = tex.Height();
  if (texW > 0 && texH > 0 && tex.Pixels().size() >= static_cast<size_t>(texW) * texH) {
    // The sprite's rect counts from the texture's lower-left corner; texel rows from its top.
    const int x0 = std::clamp(static_cast<int>(std::ceil(sprite->rect.x)), 0, texW);
    // Edges round inwards, so partly covered texels are left out: 1.5 to 6.5 becomes 2 to 6.
    const int x1 = std::clamp(static_cast<int>(std::floor(sprite->rect.xMax())), x0, texW);
    const int yb0 = std::clamp(static_cast<int>(std::ceil(sprite->rect.y)), 0, texH);
    const int yb1 = std::clamp(static_cast<int>(std::floor(sprite->rect.yMax())), yb0, texH);
    if (auto r = LargestOpaqueRect(tex, {x0, texH - yb1, x1, texH - yb0})) {
      const float w = static_cast<float>(texW), h = static_cast<float>(texH);
      e.opaque = Rect{r->x0 / w, (texH - r->y1) / h, (r->x1 - r->x0) / w, (r->y1 - r->y0) / h};
    }
  }
  // Copied first, so the answer does not depend on the entries once the sweep erases some.
  std::optional<Rect> result = e.opaque;
  if (entries.size() >= sweepAt) {
    for (auto it = entries.begin(); it != entries.end();) {
      it = it->second.sprite.expired() ? entries.erase(it) : std::next(it);
    }
    // Doubling keeps sweeps rare: 50 survivors put the next one at 100 entries.
    sweepAt = std::max<size_t>(64, entries.size() * 2);
  }
  return result;
}

}  // namespace jig
