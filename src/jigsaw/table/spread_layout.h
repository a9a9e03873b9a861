// SPREAD's layout: every loose piece and group laid out on the table around the board, none over
// another or over the board, in the smallest area of the view's shape that holds them all. Rows are
// filled from the top down, tallest first; a row that meets the board's height is split around it.
//   const SpreadPlan plan = PlanSpread(sizes, boardRect, freeWidth / freeHeight, gap);
#pragma once
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace jig {

struct SpreadPlan {
  Rect area;                  // what the view must show: the board and every box
  std::vector<Vec2> corners;  // each box's new lower-left corner, in the order of the sizes
};

// Packs the boxes inside area, clear of keepOut by gap and of each other by gap; none when they do
// not all fit.
std::optional<std::vector<Vec2>> PackAround(const std::vector<Vec2>& sizes, Rect area, Rect keepOut, float gap);
// Grows an area of the given aspect (width / height) around keepOut until the boxes pack in it.
SpreadPlan PlanSpread(const std::vector<Vec2>& sizes, Rect keepOut, float aspect, float gap);

}  // namespace jig
