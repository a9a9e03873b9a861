#include "engine/geometry/douglas_peucker.h"

#include <utility>

#include "engine/geometry/polygon.h"

namespace jig {

namespace {

// Marks the points of pts[first..last] to keep; both ends are kept by the caller.
// Iterative so a long, noisy outline cannot exhaust the stack.
void MarkKept(std::span<const Vec2> pts, size_t first, size_t last, float tolerance, std::vector<char>& keep) {
  std::vector<std::pair<size_t, size_t>> ranges{{first, last}};
  while (!ranges.empty()) {
    const auto [a, b] = ranges.back();
    ranges.pop_back();
    if (b <= a + 1) continue;
    float worst = -1;
    size_t worstIndex = a;
    for (size_t i = a + 1; i < b; ++i) {
      const float d = polygon::DistanceToSegment(pts[i], pts[a], pts[b]);
      if (d > worst) {
        worst = d;
        worstIndex = i;
      }
    }
    if (worst > tolerance) {
      keep[worstIndex] = 1;
      ranges.push_back({a, worstIndex});
      ranges.push_back({worstIndex, b});
    }
  }
}

size_t FarthestFrom(std::span<const Vec2> pts, Vec2 from) {
  size_t best = 0;
  float bestD = -1;
  for (size_t i = 0; i < pts.size(); ++i) {
    const Vec2 d = pts[i] - from;
    const float d2 = d.x * d.x + d.y * d.y;
    if (d2 > bestD) {
      bestD = d2;
      best = i;
    }
  }
  return best;
}

}  // namespace

std::vector<Vec2> DouglasPeucker(std::span<const Vec2> points, float tolerance, bool closed) {
  if (!closed) {
    if (points.size() <= 2) return {points.begin(), points.end()};
    std::vector<char> keep(points.size(), 0);
    keep.front() = keep.back() = 1;
    MarkKept(points, 0, points.size() - 1, tolerance, keep);
    std::vector<Vec2> out;
    for (size_t i = 0; i < points.size(); ++i) {
      if (keep[i]) out.push_back(points[i]);
    }
    return out;
  }

  size_t n = points.size();
  if (n > 1 && points[n - 1] == points[0]) --n;
  if (n <= 3) return {points.begin(), points.begin() + static_cast<std::ptrdiff_t>(n)};

  // Anchor on two far-apart points (the farthest from the start, then the farthest from that one)
  // so that neither chain's end points are arbitrary.
  const size_t a = FarthestFrom(points.first(n), points[0]);
  const size_t bAbs = FarthestFrom(points.first(n), points[a]);
  // Ring rotated to start at a, closed by repeating a at the end.
  std::vector<Vec2> ring;
  ring.reserve(n + 1);
  for (size_t i = 0; i <= n; ++i) ring.push_back(points[(a + i) % n]);
  const size_t b = (bAbs + n - a) % n;

  std::vector<char> keep(n + 1, 0);
  keep[0] = 1;
  if (b == 0) {
    // Every point coincides with the anchor: nothing to simplify against.
    return {points.begin(), points.begin() + 3};
  }
  keep[b] = 1;
  MarkKept(ring, 0, b, tolerance, keep);
  MarkKept(ring, b, n, tolerance, keep);

  std::vector<size_t> kept;
  for (size_t i = 0; i < n; ++i) {
    if (keep[i]) kept.push_back(i);
  }
  if (kept.size() < 3) {
    // A polygon needs three corners: add the point farthest from the anchor line.
    float worst = -1;
    size_t worstIndex = 0;
    for (size_t i = 1; i < n; ++i) {
      if (i == b) continue;
      const float d = polygon::DistanceToSegment(ring[i], ring[0], ring[b]);
      if (d > worst) {
        worst = d;
        worstIndex = i;
      }
    }
    keep[worstIndex] = 1;
    kept.clear();
    for (size_t i = 0; i < n; ++i) {
      if (keep[i]) kept.push_back(i);
    }
  }
  std::vector<Vec2> out;
  out.reserve(kept.size());
  for (size_t i : kept) out.push_back(ring[i]);
  return out;
}

}  // namespace jig
