/*
 * Packs boxes in rows inside a rectangle, leaving a central board clear, and searches for a
 * rectangle large enough to hold them. PlanSpread works out a starting height, then calls
 * PackAround on larger and larger areas centred on the board until one succeeds. Neither function
 * keeps state between calls, so equal input gives an equal layout.
 */
#include "jigsaw/table/spread_layout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace jig {

std::optional<std::vector<Vec2>> PackAround(const std::vector<Vec2>& sizes, Rect area, Rect keepOut, float gap) {
  std::vector<size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Tallest first lets a row's first box fix its height, as no later box can hang below it. Boxes
  // of equal height keep their input order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a].y > sizes[b].y; });

  std::vector<Vec2> corners(sizes.size());
  float top = area.yMax() - gap;  // the current row hangs from here
  float x = area.x + gap;
  float rowHeight = 0;
  for (size_t i : order) {
    const Vec2 size = sizes[i];
    while (true) {
      if (rowHeight == 0) rowHeight = size.y;
      const float bottom = top - rowHeight;
      if (bottom < area.y + gap) return std::nullopt;
      // A row level with the board skips over it.
      const bool besideBoard = bottom < keepOut.yMax() + gap && top > keepOut.y - gap;
      if (besideBoard && x + size.x > keepOut.x - gap && x < keepOut.xMax() + gap) x = keepOut.xMax() + gap;
      if (x + size.x <= area.xMax() - gap) {
        corners[i] = {x, top - size.y};
        x += size.x + gap;
        break;
      }
      if (x == area.x + gap) return std::nullopt;  // wider than the area
      top -= rowHeight + gap;
      x = area.x + gap;
      rowHeight = 0;
    }
  }
  return corners;
}

SpreadPlan PlanSpread(const std::vector<Vec2>& sizes, Rect keepOut, float aspect, float gap) {
  aspect = std::max(aspect, 0.05f);
  float total = 0, widest = 0, tallest = 0;
  for (Vec2 s : sizes) {
    total += (s.x + gap) * (s.y + gap);
    widest = std::max(widest, s.x);
    tallest = std::max(tallest, s.y);
  }
  // Never smaller than the board with a ring of the largest box around it.
  float height = std::max({keepOut.height + 2 * (tallest + 2 * gap), (keepOut.width + 2 * (widest + 2 * gap)) / aspect,
                           std::sqrt((total + keepOut.width * keepOut.height) / aspect)});
  const Vec2 c = keepOut.Center();
  // With a 3.6 × 5.4 board, boxes up to 1 × 1, gap 0.1 and aspect 0.5, the start is at least
  // max(7.8, 6 / 0.5) = 12; a failed try moves on to 12.6.
  for (int attempt = 0; attempt < 200; ++attempt, height *= 1.05f) {
    const float width = height * aspect;
    const Rect area{c.x - width / 2, c.y - height / 2, width, height};
    if (auto corners = PackAround(sizes, area, keepOut, gap)) return {area, std::move(*corners)};
  }
  // No try succeeded: the area is the board alone and all corners share its lower-left, still one
  // per size.
  return {keepOut, std::vector<Vec2>(sizes.size(), Vec2{keepOut.x, keepOut.y})};
}

}  // namespace jig
