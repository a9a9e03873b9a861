// Douglas–Peucker reduction of a polyline or a closed polygon: keeps the points that lie farther
// than `tolerance` from the simplified line, in their original order. The piece builder runs it
// over a traced collider outline (tolerance in the collider's local units) and stores the result.
// A closed polygon is split at its two mutually farthest points, so the start point is not special.
#pragma once
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace jig {

// `closed`: the input is a polygon (no repeated last point needed; one is ignored if present) and
// the result keeps at least 3 points when the input has 3. An open polyline keeps both ends.
std::vector<Vec2> DouglasPeucker(std::span<const Vec2> points, float tolerance, bool closed);

}  // namespace jig
