#include "engine/geometry/outline.h"

#include <algorithm>
#include <cmath>

#include "engine/geometry/douglas_peucker.h"
#include "engine/geometry/polygon.h"

namespace jig {

namespace {

// Folding tolerance in pixels: removes marching-squares staircases while keeping the traced
// shape within half a pixel of the interpolated contour.
constexpr float kStaircaseTolerance = 0.5f;
constexpr float kMinOutlineArea = 2.0f;  // square pixels

// Sample grid = the alpha grid padded with a transparent ring, so every contour closes.
struct Samples {
  int width = 0, height = 0;  // padded size
  std::vector<float> value;   // alpha 0..1
  std::vector<uint8_t> inside;
  float threshold = 0.5f;

  float At(int x, int y) const { return value[static_cast<size_t>(y) * width + x]; }
  bool In(int x, int y) const { return inside[static_cast<size_t>(y) * width + x] != 0; }
};

// Edge ids: horizontal edges (x,y)-(x+1,y) first, then vertical edges (x,y)-(x,y+1).
struct EdgeIndex {
  int sw, sh;
  int HorizontalCount() const { return (sw - 1) * sh; }
  int Total() const { return HorizontalCount() + sw * (sh - 1); }
  int Horizontal(int x, int y) const { return y * (sw - 1) + x; }
  int Vertical(int x, int y) const { return HorizontalCount() + y * sw + x; }
};

// Where the contour crosses an edge, in pixel coordinates. Sample (sx, sy) of the padded grid is
// the centre of pixel (sx - 1, sy - 1), i.e. at (sx - 0.5, sy - 0.5).
Vec2 Crossing(const Samples& s, const EdgeIndex& e, int id) {
  int x0, y0, x1, y1;
  if (id < e.HorizontalCount()) {
    y0 = y1 = id / (e.sw - 1);
    x0 = id % (e.sw - 1);
    x1 = x0 + 1;
  } else {
    const int v = id - e.HorizontalCount();
    y0 = v / e.sw;
    x0 = x1 = v % e.sw;
    y1 = y0 + 1;
  }
  const float a = s.At(x0, y0), b = s.At(x1, y1);
  float t = (b != a) ? (s.threshold - a) / (b - a) : 0.5f;
  // Never exactly on a sample: two crossings of one cell must stay distinct points.
  t = std::clamp(t, 0.01f, 0.99f);
  return {static_cast<float>(x0) - 0.5f + t * static_cast<float>(x1 - x0),
          static_cast<float>(y0) - 0.5f + t * static_cast<float>(y1 - y0)};
}

std::vector<Vec2> RemoveCollinear(std::vector<Vec2> pts) {
  bool changed = true;
  while (changed && pts.size() > 3) {
    changed = false;
    std::vector<Vec2> out;
    out.reserve(pts.size());
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
      const Vec2 prev = out.empty() ? pts[(i + n - 1) % n] : out.back();
      const Vec2 next = pts[(i + 1) % n];
      const Vec2 d1 = pts[i] - prev, d2 = next - pts[i];
      const float cross = polygon::Cross(d1, d2);
      const bool collinear =
          std::fabs(cross) <= 1e-5f * (d1.Length() * d2.Length() + 1e-12f) && polygon::Dot(d1, d2) > 0;
      if (collinear && n - (i - out.size()) > 3) {
        changed = true;
        continue;
      }
      out.push_back(pts[i]);
    }
    pts = std::move(out);
  }
  return pts;
}

}  // namespace

std::vector<std::vector<Vec2>> TraceAlphaContours(std::span<const uint8_t> alpha, int width, int height,
                                                  float alphaThreshold) {
  if (width <= 0 || height <= 0 || alpha.size() < static_cast<size_t>(width) * height) return {};

  Samples s;
  s.width = width + 2;
  s.height = height + 2;
  s.threshold = alphaThreshold;
  s.value.assign(static_cast<size_t>(s.width) * s.height, 0.0f);
  s.inside.assign(s.value.size(), 0);
  bool any = false;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float v = alpha[static_cast<size_t>(y) * width + x] / 255.0f;
      const size_t i = static_cast<size_t>(y + 1) * s.width + (x + 1);
      s.value[i] = v;
      s.inside[i] = v > alphaThreshold;
      any = any || s.inside[i];
    }
  }
  if (!any) return {};

  const EdgeIndex edges{s.width, s.height};
  std::vector<int> next(static_cast<size_t>(edges.Total()), -1);
  std::vector<int> starts;

  for (int cy = 0; cy + 1 < s.height; ++cy) {
    for (int cx = 0; cx + 1 < s.width; ++cx) {
      // Corners counter-clockwise: bl, br, tr, tl; edge k runs from corner k to corner k+1.
      const bool in[4] = {s.In(cx, cy), s.In(cx + 1, cy), s.In(cx + 1, cy + 1), s.In(cx, cy + 1)};
      const int mask = in[0] | (in[1] << 1) | (in[2] << 2) | (in[3] << 3);
      if (mask == 0 || mask == 15) continue;
      const int edge[4] = {edges.Horizontal(cx, cy), edges.Vertical(cx + 1, cy), edges.Horizontal(cx, cy + 1),
                           edges.Vertical(cx, cy)};
      // A segment leaves the cell's inside corner across an "exit" edge (inside -> outside going
      // counter-clockwise) and ends on an "entry" edge, so the inside stays on its left: outer
      // boundaries come out counter-clockwise and holes clockwise.
      auto link = [&](int from, int to) {
        next[static_cast<size_t>(edge[from])] = edge[to];
        starts.push_back(edge[from]);
      };
      if (mask == 5 || mask == 10) {
        // Saddle: the cell centre decides whether the two inside corners are joined.
        const float centre = (s.At(cx, cy) + s.At(cx + 1, cy) + s.At(cx + 1, cy + 1) + s.At(cx, cy + 1)) * 0.25f;
        const bool joined = centre > alphaThreshold;
        for (int k = 0; k < 4; ++k) {
          if (in[k] && !in[(k + 1) % 4]) link(k, joined ? (k + 1) % 4 : (k + 3) % 4);
        }
      } else {
        int exitEdge = -1, entryEdge = -1;
        for (int k = 0; k < 4; ++k) {
          const bool a = in[k], b = in[(k + 1) % 4];
          if (a && !b) exitEdge = k;
          if (!a && b) entryEdge = k;
        }
        link(exitEdge, entryEdge);
      }
    }
  }

  std::vector<std::pair<float, std::vector<Vec2>>> loops;
  std::vector<char> visited(next.size(), 0);
  for (int start : starts) {
    if (visited[static_cast<size_t>(start)]) continue;
    std::vector<Vec2> loop;
    int e = start;
    while (e >= 0 && !visited[static_cast<size_t>(e)]) {
      visited[static_cast<size_t>(e)] = 1;
      loop.push_back(Crossing(s, edges, e));
      e = next[static_cast<size_t>(e)];
    }
    if (e != start || loop.size() < 3) continue;  // cannot happen on a padded grid; be safe anyway
    const float area = polygon::SignedArea(loop);
    if (area < kMinOutlineArea) continue;  // holes (clockwise) and specks
    loop = RemoveCollinear(std::move(loop));
    loop = DouglasPeucker(loop, kStaircaseTolerance, true);
    loops.emplace_back(area, std::move(loop));
  }
  std::stable_sort(loops.begin(), loops.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

  std::vector<std::vector<Vec2>> out;
  out.reserve(loops.size());
  for (auto& l : loops) out.push_back(std::move(l.second));
  return out;
}

std::vector<std::vector<Vec2>> TraceOutline(const Sprite& sprite, float alphaThreshold) {
  if (!sprite.texture || sprite.pixelsPerUnit <= 0) return {};
  const Texture& tex = *sprite.texture;
  const int texW = tex.Width(), texH = tex.Height();
  // The rect counts from the texture's lower-left corner; the texture's rows from its top.
  const int x0 = std::clamp(static_cast<int>(std::lround(sprite.rect.x)), 0, texW);
  const int y0 = std::clamp(static_cast<int>(std::lround(sprite.rect.y)), 0, texH);
  const int x1 = std::clamp(static_cast<int>(std::lround(sprite.rect.x + sprite.rect.width)), x0, texW);
  const int y1 = std::clamp(static_cast<int>(std::lround(sprite.rect.y + sprite.rect.height)), y0, texH);
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return {};

  std::vector<uint8_t> alpha(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const int texRow = texH - 1 - (y0 + y);
    for (int x = 0; x < w; ++x) alpha[static_cast<size_t>(y) * w + x] = tex.GetPixel(x0 + x, texRow).a;
  }

  auto paths = TraceAlphaContours(alpha, w, h, alphaThreshold);
  // Pixel (0, 0) of the traced grid is the rect's lower-left corner, shifted if the rect was clipped.
  const Vec2 shift{static_cast<float>(x0) - sprite.rect.x - sprite.pivot.x * sprite.rect.width,
                   static_cast<float>(y0) - sprite.rect.y - sprite.pivot.y * sprite.rect.height};
  const float invPpu = 1.0f / sprite.pixelsPerUnit;
  for (auto& path : paths) {
    for (Vec2& p : path) p = (p + shift) * invPpu;
  }
  return paths;
}

}  // namespace jig
