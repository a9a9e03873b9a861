#include "engine/geometry/triangulate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace jig {

namespace {

// Sums and crosses run in double: outlines come from pixel grids and are full of nearly
// collinear runs, where float cross products flip sign.
struct P {
  double x, y;
};

double Orient(P a, P b, P c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

struct Prepared {
  std::vector<P> pts;
  double eps = 0;  // for Orient, scaled to the polygon's size
};

// Drops repeated and collinear corners and makes the winding counter-clockwise.
Prepared Prepare(std::span<const Vec2> polygon) {
  Prepared out;
  std::vector<P> pts;
  pts.reserve(polygon.size());
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (const Vec2& v : polygon) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return out;
    minX = std::min<double>(minX, v.x), maxX = std::max<double>(maxX, v.x);
    minY = std::min<double>(minY, v.y), maxY = std::max<double>(maxY, v.y);
  }
  const double extent = std::max(maxX - minX, maxY - minY);
  if (!(extent > 0)) return out;
  const double weld = extent * 1e-7;
  for (const Vec2& v : polygon) {
    const P p{v.x, v.y};
    if (!pts.empty() && std::fabs(pts.back().x - p.x) <= weld && std::fabs(pts.back().y - p.y) <= weld) continue;
    pts.push_back(p);
  }
  while (pts.size() > 1 && std::fabs(pts.back().x - pts[0].x) <= weld && std::fabs(pts.back().y - pts[0].y) <= weld) {
    pts.pop_back();
  }
  out.eps = extent * extent * 1e-9;

  double area2 = 0;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) area2 += pts[j].x * pts[i].y - pts[i].x * pts[j].y;
  if (area2 < 0) std::reverse(pts.begin(), pts.end());

  // Collinear corners (including zero-width spikes) add nothing and confuse the ear test.
  bool changed = true;
  while (changed && pts.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
      const size_t n = pts.size();
      const P a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
      if (std::fabs(Orient(a, b, c)) <= out.eps) {
        pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        --i;
      }
    }
  }
  if (pts.size() >= 3) out.pts = std::move(pts);
  return out;
}

// Inclusive point-in-triangle for a counter-clockwise triangle.
bool InTriangle(P p, P a, P b, P c, double eps) {
  return Orient(a, b, p) >= -eps && Orient(b, c, p) >= -eps && Orient(c, a, p) >= -eps;
}

bool Same(P a, P b) { return a.x == b.x && a.y == b.y; }

// Ear clipping over a doubly linked ring; triangles as indices into prepared.pts.
std::vector<std::array<int, 3>> EarClip(const Prepared& prep) {
  const auto& p = prep.pts;
  const int n = static_cast<int>(p.size());
  std::vector<std::array<int, 3>> tris;
  if (n < 3) return tris;
  tris.reserve(static_cast<size_t>(n - 2));
  std::vector<int> prev(static_cast<size_t>(n)), next(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    prev[static_cast<size_t>(i)] = (i + n - 1) % n;
    next[static_cast<size_t>(i)] = (i + 1) % n;
  }
  const double eps = prep.eps;
  auto convex = [&](int i) { return Orient(p[prev[i]], p[i], p[next[i]]) > eps; };
  auto isEar = [&](int i) {
    const int a = prev[i], c = next[i];
    if (!convex(i)) return false;
    for (int j = next[c]; j != a; j = next[j]) {
      if (convex(j)) continue;  // only reflex corners can lie inside an ear
      const P q = p[j];
      if (Same(q, p[a]) || Same(q, p[i]) || Same(q, p[c])) continue;
      if (InTriangle(q, p[a], p[i], p[c], eps)) return false;
    }
    return true;
  };
  auto unlink = [&](int i) {
    next[prev[i]] = next[i];
    prev[next[i]] = prev[i];
  };

  int remaining = n;
  int i = 0;
  int misses = 0;
  bool relaxed = false;  // after a full lap without an ear (bad input), clip any convex corner
  while (remaining > 3) {
    const int a = prev[i], c = next[i];
    if (std::fabs(Orient(p[a], p[i], p[c])) <= eps) {
      // Became collinear after an earlier clip: drop it without a triangle.
      unlink(i);
      --remaining;
      i = c;
      misses = 0;
      continue;
    }
    if (relaxed ? convex(i) : isEar(i)) {
      tris.push_back({a, i, c});
      unlink(i);
      --remaining;
      // Continue past the clipped corner so the triangles fan out less.
      i = c;
      misses = 0;
      relaxed = false;
      continue;
    }
    i = next[i];
    if (++misses > remaining) {
      if (relaxed) return tris;  // nothing convex left: give up on the remainder
      relaxed = true;
      misses = 0;
    }
  }
  const int a = prev[i], c = next[i];
  if (Orient(p[a], p[i], p[c]) > eps) tris.push_back({a, i, c});
  return tris;
}

uint64_t EdgeKey(int a, int b) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

}  // namespace

std::vector<std::array<Vec2, 3>> Triangulate(std::span<const Vec2> polygon) {
  const Prepared prep = Prepare(polygon);
  std::vector<std::array<Vec2, 3>> out;
  for (const auto& t : EarClip(prep)) {
    std::array<Vec2, 3> tri;
    for (int k = 0; k < 3; ++k) {
      const P q = prep.pts[static_cast<size_t>(t[static_cast<size_t>(k)])];
      tri[static_cast<size_t>(k)] = {static_cast<float>(q.x), static_cast<float>(q.y)};
    }
    out.push_back(tri);
  }
  return out;
}

std::vector<std::vector<Vec2>> ConvexDecompose(std::span<const Vec2> polygon, int maxVertices) {
  maxVertices = std::max(3, maxVertices);
  const Prepared prep = Prepare(polygon);
  const auto& p = prep.pts;
  const double eps = prep.eps;

  std::vector<std::vector<int>> pieces;
  for (const auto& t : EarClip(prep)) pieces.push_back({t[0], t[1], t[2]});

  // Corners that are not collinear with their neighbours: what Box2D will count.
  auto cornerCount = [&](const std::vector<int>& poly) {
    int count = 0;
    const size_t n = poly.size();
    for (size_t k = 0; k < n; ++k) {
      if (Orient(p[poly[(k + n - 1) % n]], p[poly[k]], p[poly[(k + 1) % n]]) > eps) ++count;
    }
    return count;
  };

  // Hertel–Mehlhorn: remove a diagonal whenever both pieces beside it stay convex together.
  std::unordered_map<uint64_t, int> edgeOwner;
  std::vector<char> alive(pieces.size(), 1);
  auto registerPiece = [&](int index) {
    const auto& poly = pieces[static_cast<size_t>(index)];
    for (size_t k = 0; k < poly.size(); ++k) edgeOwner[EdgeKey(poly[k], poly[(k + 1) % poly.size()])] = index;
  };
  for (int k = 0; k < static_cast<int>(pieces.size()); ++k) registerPiece(k);

  bool merged = true;
  while (merged) {
    merged = false;
    for (int pi = 0; pi < static_cast<int>(pieces.size()); ++pi) {
      if (!alive[static_cast<size_t>(pi)]) continue;
      for (size_t k = 0; k < pieces[static_cast<size_t>(pi)].size(); ++k) {
        const auto& P1 = pieces[static_cast<size_t>(pi)];
        const int a = P1[k], b = P1[(k + 1) % P1.size()];
        const auto found = edgeOwner.find(EdgeKey(b, a));
        if (found == edgeOwner.end()) continue;
        const int qi = found->second;
        if (qi == pi || !alive[static_cast<size_t>(qi)]) continue;
        const auto& Q = pieces[static_cast<size_t>(qi)];
        // Merged ring: P1 from b round to a, then Q's corners strictly between a and b.
        std::vector<int> ring;
        ring.reserve(P1.size() + Q.size() - 2);
        for (size_t s = 0; s < P1.size(); ++s) ring.push_back(P1[(k + 1 + s) % P1.size()]);
        const auto qa = static_cast<size_t>(std::find(Q.begin(), Q.end(), a) - Q.begin());
        if (qa == Q.size() || Q[(qa + Q.size() - 1) % Q.size()] != b) continue;  // only on broken input
        for (size_t s = 1; s + 1 < Q.size(); ++s) ring.push_back(Q[(qa + s) % Q.size()]);
        bool isConvex = true;
        for (size_t s = 0; s < ring.size() && isConvex; ++s) {
          const size_t m = ring.size();
          if (Orient(p[ring[(s + m - 1) % m]], p[ring[s]], p[ring[(s + 1) % m]]) < -eps) isConvex = false;
        }
        if (!isConvex || cornerCount(ring) > maxVertices) continue;
        edgeOwner.erase(EdgeKey(a, b));
        edgeOwner.erase(EdgeKey(b, a));
        alive[static_cast<size_t>(qi)] = 0;
        pieces[static_cast<size_t>(pi)] = std::move(ring);
        registerPiece(pi);
        merged = true;
        k = static_cast<size_t>(-1);  // the piece changed: scan its edges again
      }
    }
  }

  std::vector<std::vector<Vec2>> out;
  double extent2 = 0;
  if (!p.empty()) {
    double minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const P& q : p)
      minX = std::min(minX, q.x), maxX = std::max(maxX, q.x), minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    extent2 = std::max(maxX - minX, maxY - minY);
    extent2 *= extent2;
  }
  for (size_t pi = 0; pi < pieces.size(); ++pi) {
    if (!alive[pi]) continue;
    const auto& poly = pieces[pi];
    std::vector<Vec2> piece;
    double area2 = 0;
    const size_t n = poly.size();
    for (size_t k = 0; k < n; ++k) {
      const P a = p[poly[(k + n - 1) % n]], b = p[poly[k]], c = p[poly[(k + 1) % n]];
      area2 += b.x * c.y - c.x * b.y;
      if (Orient(a, b, c) > eps) piece.push_back({static_cast<float>(b.x), static_cast<float>(b.y)});
    }
    // Slivers a millionth of the outline's size are rounding residue, not shape.
    if (piece.size() < 3 || area2 * 0.5 <= extent2 * 1e-6) continue;
    out.push_back(std::move(piece));
  }
  return out;
}

}  // namespace jig
