// Triangulation and convex decomposition of simple polygons, so that a concave collider outline
// reaches Box2D as convex pieces (Box2D's polygon shape would silently take the convex hull).
// Triangulate: ear clipping, either winding, collinear and repeated points tolerated.
// ConvexDecompose: the triangles merged (Hertel–Mehlhorn) into counter-clockwise convex pieces.
#pragma once
#include <array>
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace jig {

// Counter-clockwise triangles covering the polygon; none for fewer than 3 distinct corners.
// A self-intersecting outline still gets a best-effort cover, never a crash.
std::vector<std::array<Vec2, 3>> Triangulate(std::span<const Vec2> polygon);

// Convex counter-clockwise pieces of at most `maxVertices` corners (8, Box2D's limit, by default;
// never fewer than 3), without collinear corners; near-zero-area pieces are dropped.
std::vector<std::vector<Vec2>> ConvexDecompose(std::span<const Vec2> polygon, int maxVertices = 8);

}  // namespace jig
