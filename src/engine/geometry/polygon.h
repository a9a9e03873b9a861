// Small 2D polygon helpers shared by outline tracing, simplification, triangulation and the
// physics world: cross products, signed area, point-in-polygon.
// Polygons are closed implicitly (no repeated last point); counter-clockwise has positive area.
// Kept in jig::polygon so the short names never clash with vector helpers in core/math.h.
#pragma once
#include <span>

#include "engine/core/math.h"

namespace jig::polygon {

constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Twice the signed area would lose a bit less precision, but callers want the real area.
inline float SignedArea(std::span<const Vec2> points) {
  const size_t n = points.size();
  if (n < 3) return 0;
  double sum = 0;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    sum += static_cast<double>(points[j].x) * points[i].y - static_cast<double>(points[i].x) * points[j].y;
  }
  return static_cast<float>(sum * 0.5);
}

// Even-odd rule; points exactly on an edge may fall either way.
inline bool Contains(std::span<const Vec2> points, Vec2 p) {
  bool inside = false;
  const size_t n = points.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vec2 a = points[i], b = points[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// Distance from p to the segment ab (to a when the segment has no length).
inline float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = Dot(ab, ab);
  float t = len2 > 0 ? Dot(p - a, ab) / len2 : 0;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return (p - (a + ab * t)).Length();
}

}  // namespace jig::polygon
