#include "engine/render/mark_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace jig {

const char* EnumName(MarkStroke value) {
  switch (value) {
    case MarkStroke::None: return "None";
    case MarkStroke::Solid: return "Solid";
    case MarkStroke::Dashed: return "Dashed";
    case MarkStroke::Double: return "Double";
  }
  return "?";
}

const char* EnumName(MarkBadge value) {
  switch (value) {
    case MarkBadge::None: return "None";
    case MarkBadge::Tick: return "Tick";
    case MarkBadge::Arrow: return "Arrow";
  }
  return "?";
}

namespace {

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
Vec2 Unit(Vec2 v) {
  const float l = v.Length();
  return l > 0 ? v / l : Vec2{};
}
// The outward side of an edge running counter-clockwise.
Vec2 RightOf(Vec2 edge) { return Unit({edge.y, -edge.x}); }

// A point of a path and the offset that moves it one unit sideways (outwards on a closed outline),
// lengthened at corners so a band keeps its width along both edges.
struct PathPoint {
  Vec2 at;
  Vec2 side;
};

// Sharp corners would send a miter far out; past this factor the band narrows a little instead.
constexpr float kMiterLimit = 2.5f;

Vec2 Miter(Vec2 before, Vec2 after) {
  const Vec2 a = RightOf(before), b = RightOf(after);
  const Vec2 m = Unit(a + b);
  if (m == Vec2{}) return a;
  return m / std::max(Dot(m, a), 1.0f / kMiterLimit);
}

class MarkMeshWriter {
 public:
  explicit MarkMeshWriter(Mesh& mesh) : mesh(mesh) {}

  // The band between sideways distances `from` and `to` along `path` (closed: back to its first point).
  void Band(std::span<const PathPoint> path, bool closed, float from, float to, Color color) {
    if (path.size() < 2) return;
    const auto first = static_cast<uint32_t>(mesh.positions.size());
    for (const PathPoint& p : path) {
      Vertex(p.at + p.side * from, color);
      Vertex(p.at + p.side * to, color);
    }
    const auto n = static_cast<uint32_t>(path.size());
    const uint32_t segments = closed ? n : n - 1;
    for (uint32_t i = 0; i < segments; ++i) {
      const uint32_t a = first + 2 * i, b = first + 2 * ((i + 1) % n);
      // Either winding: the mark is drawn without culling.
      mesh.indices.insert(mesh.indices.end(), {a, b, b + 1, a, b + 1, a + 1});
    }
  }

  void Disc(Vec2 centre, float radius, Color color) {
    constexpr int kSides = 24;
    const auto first = static_cast<uint32_t>(mesh.positions.size());
    Vertex(centre, color);
    for (int i = 0; i < kSides; ++i) {
      const float t = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSides;
      Vertex(centre + Vec2{std::cos(t), std::sin(t)} * radius, color);
    }
    for (uint32_t i = 0; i < kSides; ++i) {
      mesh.indices.insert(mesh.indices.end(), {first, first + 1 + i, first + 1 + (i + 1) % kSides});
    }
  }

 private:
  void Vertex(Vec2 p, Color color) {
    mesh.positions.push_back({p.x, p.y, 0});
    mesh.uvs.push_back({0, 0});
    mesh.colors.push_back(color);
  }
  Mesh& mesh;
};

// Consecutive repeats (and a last point equal to the first) removed, wound counter-clockwise.
std::vector<Vec2> CleanOutline(std::span<const Vec2> outline) {
  std::vector<Vec2> points;
  for (const Vec2& p : outline) {
    if (points.empty() || (p - points.back()).Length() > 1e-6f) points.push_back(p);
  }
  while (points.size() > 1 && (points.front() - points.back()).Length() <= 1e-6f) points.pop_back();
  float twiceArea = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const Vec2 a = points[i], b = points[(i + 1) % points.size()];
    twiceArea += a.x * b.y - b.x * a.y;
  }
  if (twiceArea < 0) std::reverse(points.begin(), points.end());
  return points;
}

std::vector<PathPoint> ClosedPath(const std::vector<Vec2>& points) {
  const size_t n = points.size();
  std::vector<PathPoint> path(n);
  for (size_t i = 0; i < n; ++i) {
    const Vec2 prev = points[(i + n - 1) % n], here = points[i], next = points[(i + 1) % n];
    path[i] = {here, Miter(here - prev, next - here)};
  }
  return path;
}

// An open polyline's points with their sideways offsets (a stroke of a glyph).
std::vector<PathPoint> OpenPath(std::initializer_list<Vec2> points) {
  const std::vector<Vec2> p(points);
  std::vector<PathPoint> path(p.size());
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2 before = i > 0 ? p[i] - p[i - 1] : p[1] - p[0];
    const Vec2 after = i + 1 < p.size() ? p[i + 1] - p[i] : before;
    path[i] = {p[i], Miter(before, after)};
  }
  return path;
}

// A glyph's strokes of width w: every rim first, then every ink, so a joint shows no rim across it;
// the ends are squared off by the rim.
void Glyph(MarkMeshWriter& out, std::initializer_list<std::initializer_list<Vec2>> strokes, float w, float rim,
           const MarkStyle& s) {
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::initializer_list<Vec2>& points : strokes) {
      std::vector<PathPoint> path = OpenPath(points);
      if (pass == 1) {
        out.Band(path, false, -w * 0.5f, w * 0.5f, s.ink);
        continue;
      }
      const Vec2 startDir = Unit(path[1].at - path[0].at), endDir = Unit(path.back().at - path[path.size() - 2].at);
      path.front().at = path.front().at - startDir * rim;
      path.back().at = path.back().at + endDir * rim;
      if (rim > 0) out.Band(path, false, -w * 0.5f - rim, w * 0.5f + rim, s.rimColor);
    }
  }
}

// The part of a closed path between arc lengths s0 < s1 (within one turn), cut points on their edge.
std::vector<PathPoint> Stretch(const std::vector<PathPoint>& path, const std::vector<float>& at, float s0, float s1) {
  std::vector<PathPoint> out;
  const size_t n = path.size();
  auto pointAt = [&](float s) {
    size_t i = 0;
    while (i + 1 < n && at[i + 1] < s) ++i;
    const PathPoint& a = path[i];
    const PathPoint& b = path[(i + 1) % n];
    const float length = at[i + 1] - at[i];
    const float t = length > 0 ? std::clamp((s - at[i]) / length, 0.0f, 1.0f) : 0.0f;
    // A cut on a corner keeps the corner's miter, or the dash would lose the corner's outer part.
    if (t <= 0) return a;
    if (t >= 1) return b;
    return PathPoint{a.at + (b.at - a.at) * t, RightOf(b.at - a.at)};
  };
  out.push_back(pointAt(s0));
  for (size_t i = 0; i < n; ++i) {
    if (at[i] > s0 && at[i] < s1) out.push_back(path[i]);
  }
  out.push_back(pointAt(s1));
  return out;
}

void Stroke(MarkMeshWriter& out, const std::vector<Vec2>& points, const MarkStyle& s) {
  const std::vector<PathPoint> path = ClosedPath(points);
  const float in = s.outset, across = s.width, rim = s.rim;
  switch (s.stroke) {
    case MarkStroke::None: return;
    case MarkStroke::Solid:
      out.Band(path, true, in - rim, in + across + rim, s.rimColor);
      out.Band(path, true, in, in + across, s.ink);
      return;
    case MarkStroke::Double: {
      // Two lines of a third of the width each; the rim shows between them.
      const float line = across / 3;
      out.Band(path, true, in - rim, in + across + rim, s.rimColor);
      out.Band(path, true, in, in + line, s.ink);
      out.Band(path, true, in + across - line, in + across, s.ink);
      return;
    }
    case MarkStroke::Dashed: {
      // Arc lengths of the points along the stroke's middle, so dashes keep their length on curves.
      const size_t n = path.size();
      std::vector<float> at(n + 1, 0);
      const float middle = in + across * 0.5f;
      for (size_t i = 0; i < n; ++i) {
        const Vec2 a = path[i].at + path[i].side * middle, b = path[(i + 1) % n].at + path[(i + 1) % n].side * middle;
        at[i + 1] = at[i] + (b - a).Length();
      }
      const float total = at[n];
      if (total <= 0 || s.dash <= 0) return;
      const int count = std::max(4, static_cast<int>(std::lround(total / (s.dash * 2))));
      const float period = total / static_cast<float>(count), dash = period * 0.55f;
      for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < count; ++k) {
          // Each dash in the middle of its period, the gaps at the periods' ends.
          const float s0 = period * (static_cast<float>(k) + 0.225f);
          if (pass == 0) {
            out.Band(Stretch(path, at, std::max(0.0f, s0 - rim), std::min(total, s0 + dash + rim)), false, in - rim,
                     in + across + rim, s.rimColor);
          } else {
            out.Band(Stretch(path, at, s0, s0 + dash), false, in, in + across, s.ink);
          }
        }
      }
      return;
    }
  }
}

void Badge(MarkMeshWriter& out, const std::vector<Vec2>& points, const MarkStyle& s) {
  if (s.badge == MarkBadge::None || points.empty()) return;
  Vec2 lo = points[0], hi = points[0];
  for (const Vec2& p : points) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  const float r = s.badgeSize * 0.5f;
  const float line = std::max(s.badgeSize * 0.14f, s.width * 0.6f);
  if (s.badge == MarkBadge::Tick) {
    // In the top-right: at the outline's point farthest up and right, drawn in by the disc's radius,
    // so it sits on the piece whatever its shape.
    Vec2 corner = points[0];
    for (const Vec2& p : points) {
      if (p.x + p.y > corner.x + corner.y) corner = p;
    }
    const Vec2 centre = corner + Unit((lo + hi) * 0.5f - corner) * (r * 1.1f);
    out.Disc(centre, r + s.rim, s.rimColor);
    out.Disc(centre, r, s.ink);
    out.Disc(centre, r * 0.8f, s.badgeFill);
    Glyph(out, {{centre + Vec2{-0.42f, 0.02f} * r, centre + Vec2{-0.12f, -0.3f} * r, centre + Vec2{0.45f, 0.32f} * r}},
          line * 0.9f, 0, s);
    return;
  }
  // The arrow points down at the top of the outline, from above the stroke.
  const Vec2 tip{(lo.x + hi.x) * 0.5f, hi.y + s.outset + s.width + s.rim * 2 + r * 0.2f};
  const Vec2 tail = tip + Vec2{0, s.badgeSize};
  const float head = s.badgeSize * 0.4f;
  Glyph(out, {{tail, tip + Vec2{0, line * 0.5f}}, {tip + Vec2{-head, head}, tip, tip + Vec2{head, head}}}, line, s.rim,
        s);
}

}  // namespace

std::vector<Vec2> RectangleOutline(Vec2 size) {
  const Vec2 h = size * 0.5f;
  return {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
}

MeshPtr BuildMarkMesh(std::span<const Vec2> outline, const MarkStyle& style) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Mark";
  const std::vector<Vec2> points = CleanOutline(outline);
  if (points.size() >= 3) {
    MarkMeshWriter out(*mesh);
    Stroke(out, points, style);
    Badge(out, points, style);
  }
  mesh->Apply();
  return mesh;
}

}  // namespace jig
