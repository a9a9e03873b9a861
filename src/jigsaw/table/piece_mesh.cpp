#include "jigsaw/table/piece_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/geometry/polygon.h"
#include "engine/geometry/triangulate.h"

namespace jig {
namespace {

// Vertex normals of a counter-clockwise outline, pointing inwards, scaled as miters so that an
// offset by `width` along them keeps every edge `width` away (capped at sharp corners).
std::vector<Vec2> InwardMiters(std::span<const Vec2> pts) {
  const size_t n = pts.size();
  std::vector<Vec2> out(n);
  auto inward = [](Vec2 a, Vec2 b) {
    const Vec2 d = b - a;
    const float len = d.Length();
    return len > 0 ? Vec2{-d.y / len, d.x / len} : Vec2{};
  };
  for (size_t i = 0; i < n; ++i) {
    const Vec2 n1 = inward(pts[(i + n - 1) % n], pts[i]);
    const Vec2 n2 = inward(pts[i], pts[(i + 1) % n]);
    Vec2 m = n1 + n2;
    const float len = m.Length();
    if (len < 1e-6f) {
      out[i] = n1;
      continue;
    }
    m = m / len;
    const float cosHalf = std::max(m.x * n1.x + m.y * n1.y, 0.5f);
    out[i] = m / cosHalf;
  }
  return out;
}

bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  auto orient = [](Vec2 p, Vec2 q, Vec2 r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
  const float d1 = orient(c, d, a), d2 = orient(c, d, b), d3 = orient(a, b, c), d4 = orient(a, b, d);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// An inset folds over itself where the outline bends tighter than the inset's width; such folds are
// local, so only nearby segments are compared.
bool FoldsLocally(std::span<const Vec2> p) {
  constexpr size_t kWindow = 16;
  const size_t n = p.size();
  for (size_t i = 0; i < n; ++i) {
    for (size_t step = 2; step <= kWindow && step + 1 < n; ++step) {
      const size_t j = (i + step) % n;
      if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
    }
  }
  return false;
}

// The outer edge of a shadow's fading rim. Where the outline bends tighter than the rim is wide (the
// necks of the knobs) a plain offset folds back over itself and the translucent rim darkens twice
// there; such vertices get a shorter offset until every rim segment runs the way its outline does.
std::vector<Vec2> OutwardFade(std::span<const Vec2> pts, float width) {
  const size_t n = pts.size();
  std::vector<Vec2> normal(n);
  const std::vector<Vec2> miters = InwardMiters(pts);
  for (size_t i = 0; i < n; ++i) {
    const float len = miters[i].Length();
    normal[i] = len > 0 ? miters[i] / -len : Vec2{};
  }
  std::vector<float> reach(n, width);
  std::vector<Vec2> out(n);
  for (int pass = 0; pass < 6; ++pass) {
    for (size_t i = 0; i < n; ++i) out[i] = pts[i] + normal[i] * reach[i];
    bool folded = false;
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      const Vec2 a = out[j] - out[i], b = pts[j] - pts[i];
      if (a.x * b.x + a.y * b.y <= 0.25f * (b.x * b.x + b.y * b.y)) {
        reach[i] *= 0.5f;
        reach[j] *= 0.5f;
        folded = true;
      }
    }
    if (!folded) break;
  }
  return out;
}

uint32_t BitsOf(float f) {
  uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);  // std::bit_cast, which the web build's library lacks
  return bits;
}

uint64_t Key(Vec2 p) { return (static_cast<uint64_t>(BitsOf(p.x)) << 32) | BitsOf(p.y); }

// Triangulates `polygon` (whose points are vertices first..first+n of `mesh`) into mesh indices.
void AppendFill(Mesh& mesh, std::span<const Vec2> polygon, uint32_t first, Vec2 center, Color color,
                const Vec2* boardSize) {
  std::unordered_map<uint64_t, uint32_t> index;
  index.reserve(polygon.size() * 2);
  for (size_t i = 0; i < polygon.size(); ++i) index.emplace(Key(polygon[i]), first + static_cast<uint32_t>(i));
  for (const auto& tri : Triangulate(polygon)) {
    for (const Vec2& p : tri) {
      auto it = index.find(Key(p));
      if (it == index.end()) {
        // The triangulator only returns input points, but a stray one must not break the mesh.
        const auto at = static_cast<uint32_t>(mesh.positions.size());
        mesh.positions.push_back({p.x - center.x, p.y - center.y, 0});
        mesh.uvs.push_back(boardSize ? Vec2{p.x / boardSize->x + 0.5f, p.y / boardSize->y + 0.5f} : Vec2{});
        mesh.colors.push_back(color);
        it = index.emplace(Key(p), at).first;
      }
      mesh.indices.push_back(it->second);
    }
  }
}

// The triangles of `polygon` as indices into it; a triangle with a point not in it is left out.
std::vector<uint32_t> FillIndices(std::span<const Vec2> polygon) {
  std::unordered_map<uint64_t, uint32_t> index;
  index.reserve(polygon.size() * 2);
  for (size_t i = 0; i < polygon.size(); ++i) index.emplace(Key(polygon[i]), static_cast<uint32_t>(i));
  std::vector<uint32_t> out;
  for (const auto& tri : Triangulate(polygon)) {
    uint32_t at[3];
    bool known = true;
    for (int k = 0; k < 3 && known; ++k) {
      const auto it = index.find(Key(tri[static_cast<size_t>(k)]));
      known = it != index.end();
      if (known) at[k] = it->second;
    }
    if (known) out.insert(out.end(), {at[0], at[1], at[2]});
  }
  return out;
}

// Whether `fill` (indices into `polygon`) still winds counter-clockwise everywhere on `polygon`: a
// triangulation of an outline then also serves a slightly moved copy of it (its inset rim).
bool KeepsWinding(std::span<const Vec2> polygon, const std::vector<uint32_t>& fill) {
  for (size_t t = 0; t + 2 < fill.size(); t += 3) {
    const Vec2 a = polygon[fill[t]], b = polygon[fill[t + 1]], c = polygon[fill[t + 2]];
    if (polygon::Cross(b - a, c - a) <= 0) return false;
  }
  return true;
}

// The fill of a coarser level: `fill` (a triangulation of the same points' outline) where it fits
// `polygon`, else a triangulation of its own.
void AppendLevelFill(Mesh& mesh, std::span<const Vec2> polygon, uint32_t first, Vec2 center, Color color,
                     const Vec2* boardSize, const std::vector<uint32_t>* fill) {
  if (!fill || fill->empty() || !KeepsWinding(polygon, *fill)) {
    AppendFill(mesh, polygon, first, center, color, boardSize);
    return;
  }
  for (uint32_t i : *fill) mesh.indices.push_back(first + i);
}

// Quads between ring a (vertices a0..) and ring b (b0..), both n long, counter-clockwise seen from
// the camera whichever ring is outside.
void AppendRing(Mesh& mesh, uint32_t outer, uint32_t inner, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t j = (i + 1) % n;
    mesh.indices.insert(mesh.indices.end(), {outer + i, outer + j, inner + j, outer + i, inner + j, inner + i});
  }
}

// The farthest any point of `outline` lies from the chord that replaces it when only the points at
// `at` (ascending indices) are kept.
float Deviation(std::span<const Vec2> outline, const std::vector<size_t>& at) {
  const size_t n = outline.size();
  float deviation = 0;
  for (size_t k = 0; k < at.size(); ++k) {
    const Vec2 a = outline[at[k]], b = outline[at[(k + 1) % at.size()]];
    const Vec2 d = b - a;
    const float len = d.Length();
    for (size_t i = (at[k] + 1) % n; i != at[(k + 1) % at.size()]; i = (i + 1) % n) {
      const Vec2 p = outline[i] - a;
      deviation = std::max(deviation, len > 0 ? std::fabs(polygon::Cross(d, p)) / len : p.Length());
    }
  }
  return deviation;
}

// Every `stride`-th point of a closed outline, and every corner (a turn of more than 30 degrees), so a
// coarser outline keeps the piece's straight sides and the joints of its knobs where they are.
std::vector<size_t> EveryStride(std::span<const Vec2> outline, size_t stride) {
  std::vector<size_t> at;
  const size_t n = outline.size();
  at.reserve(n / stride + 8);
  for (size_t i = 0; i < n; ++i) {
    const Vec2 a = outline[(i + n - 1) % n], b = outline[i], c = outline[(i + 1) % n];
    const bool corner = std::fabs(polygon::Cross(b - a, c - b)) > 0.5f * (b - a).Length() * (c - b).Length();
    if (i % stride == 0 || corner) at.push_back(i);
  }
  return at;
}

// The points of a closed outline that keep every dropped one within `tolerance` of its chord
// (Douglas-Peucker): where the outline is sampled coarsely already, most of its turns are sharper
// than a corner, and only the size they are drawn at says which of them can go.
std::vector<size_t> WithinTolerance(std::span<const Vec2> outline, float tolerance) {
  const size_t n = outline.size();
  std::vector<bool> keep(n, false);
  size_t far = 0;
  for (size_t i = 1; i < n; ++i) {
    if ((outline[i] - outline[0]).Length() > (outline[far] - outline[0]).Length()) far = i;
  }
  keep[0] = keep[far] = true;
  std::vector<std::pair<size_t, size_t>> spans{{0, far}, {far, n}};  // index n is point 0 again
  while (!spans.empty()) {
    const auto [from, to] = spans.back();
    spans.pop_back();
    const Vec2 a = outline[from], d = outline[to % n] - a;
    const float len = d.Length();
    float worst = tolerance;
    size_t at = from;
    for (size_t i = from + 1; i < to; ++i) {
      const Vec2 p = outline[i] - a;
      const float off = len > 0 ? std::fabs(polygon::Cross(d, p)) / len : p.Length();
      if (off > worst) {
        worst = off;
        at = i;
      }
    }
    if (at == from) continue;
    keep[at] = true;
    spans.push_back({from, at});
    spans.push_back({at, to});
  }
  std::vector<size_t> out;
  for (size_t i = 0; i < n; ++i) {
    if (keep[i]) out.push_back(i);
  }
  return out;
}

std::vector<Vec2> PointsAt(std::span<const Vec2> outline, const std::vector<size_t>& at) {
  std::vector<Vec2> out;
  out.reserve(at.size());
  for (size_t i : at) out.push_back(outline[i]);
  return out;
}

// How far (in pixels) a coarser outline may stray from the true one before it shows.
constexpr float kPieceDeviationPixels = 0.5f;
constexpr float kShadowDeviationPixels = 1.0f;  // a soft edge hides more
// Below this width on screen a bevel rim covers too few pixels to read as shading: smaller levels
// leave it out and are plain picture.
constexpr float kBevelPixels = 1.0f;
// Below this width on screen a shadow's fade is a pixel or two of ramp, which a hard edge halfway
// out darkens as much: smaller levels are one flat fill, a third of the triangles.
constexpr float kFadePixels = 1.5f;
constexpr size_t kFewestLevelPoints = 12;

// One candidate coarser level, with or without a rim: built from every `stride`-th outline point or,
// with a `tolerance`, from the fewest points that keep the outline within that share of the mesh's
// size.
struct LevelPlan {
  size_t stride = 2;
  bool rim = true;
  float tolerance = 0;
};

// Appends to `mesh.coarser` those levels of `plans` that draw fewer triangles than every level allowed
// at a larger size, each for the on-screen sizes where it stays within `deviationPixels` of the true
// outline and, without a rim, where the rim would be under `rimPixels` wide. Only the limits are
// worked out here; `build(outline, rim, fill)` makes a level when it is first drawn. `outlineFill`: a
// triangulation of the whole outline (stride 1).
template <typename Build>
void AddCoarserLevels(Mesh& mesh, std::span<const Vec2> outline, std::span<const LevelPlan> plans,
                      float deviationPixels, float rimWidth, float rimPixels, std::vector<uint32_t> outlineFill,
                      Build build) {
  if (outline.size() < 3 || mesh.positions.empty()) return;
  const auto [lo, hi] = mesh.Bounds();
  const float extent = std::max(hi.x - lo.x, hi.y - lo.y);
  if (!(extent > 0)) return;
  // About a level's triangles: its fill has one per point, a rim two more.
  auto cost = [](size_t points, bool rim) { return points * (rim ? 3 : 1); };
  struct Candidate {
    float maxPixels;
    size_t cost;
    const LevelPlan* plan;
    std::vector<Vec2> sparse;
  };
  std::vector<Candidate> candidates;
  for (const LevelPlan& plan : plans) {
    float deviation = 0;
    std::vector<Vec2> sparse(outline.begin(), outline.end());
    if (plan.tolerance > 0 || plan.stride > 1) {
      const std::vector<size_t> at = plan.tolerance > 0 ? WithinTolerance(outline, plan.tolerance * extent)
                                                        : EveryStride(outline, plan.stride);
      deviation = Deviation(outline, at);
      sparse = PointsAt(outline, at);
    }
    if (sparse.size() < kFewestLevelPoints) continue;
    // Drawn `pixels` wide, a local length L spans L * pixels / extent on screen.
    float maxPixels = deviation > 0 ? deviationPixels * extent / deviation : std::numeric_limits<float>::infinity();
    if (!plan.rim && rimWidth > 0) maxPixels = std::min(maxPixels, rimPixels * extent / rimWidth);
    candidates.push_back({maxPixels, cost(sparse.size(), plan.rim), &plan, std::move(sparse)});
  }
  // Largest sizes first; of two levels for the same sizes, the cheaper.
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return a.maxPixels > b.maxPixels || (a.maxPixels == b.maxPixels && a.cost < b.cost);
  });
  size_t cheapest = cost(outline.size(), rimWidth > 0);
  for (Candidate& c : candidates) {
    if (c.cost >= cheapest) continue;
    cheapest = c.cost;
    std::vector<uint32_t> fill = c.plan->stride == 1 && c.plan->tolerance == 0 ? outlineFill : std::vector<uint32_t>{};
    mesh.coarser.push_back(
        {.maxPixels = c.maxPixels,
         .mesh = nullptr,
         .make = [build, sparse = std::move(c.sparse), rim = c.plan->rim, fill = std::move(fill)]() mutable -> MeshPtr {
           if (fill.empty()) fill = FillIndices(sparse);
           MeshPtr level = build(std::span<const Vec2>(sparse), rim, &fill);
           return level && !level->indices.empty() ? level : nullptr;
         }});
  }
}

// `rim`: with the shaded bevel; without it the piece is its outline filled with the picture.
// `fill`: a triangulation of `outline` to reuse (coarser levels), or none.
MeshPtr BuildPieceLevel(std::span<const Vec2> outline, Vec2 center, Vec2 boardSize, float bevel, bool rim,
                        const std::vector<uint32_t>* fill = nullptr) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Piece";
  const auto n = static_cast<uint32_t>(outline.size());
  if (n < 3) return mesh;
  auto uv = [&](Vec2 p) { return Vec2{p.x / boardSize.x + 0.5f, p.y / boardSize.y + 0.5f}; };
  if (!rim) {
    mesh->positions.reserve(n);
    mesh->uvs.reserve(n);
    for (const Vec2& p : outline) {
      mesh->positions.push_back({p.x - center.x, p.y - center.y, 0});
      mesh->uvs.push_back(uv(p));
    }
    // No colours: the picture as it is.
    AppendLevelFill(*mesh, outline, 0, center, Color::White(), &boardSize, fill);
    mesh->indices.shrink_to_fit();
    mesh->Apply();
    return mesh;
  }
  const std::vector<Vec2> miters = InwardMiters(outline);
  std::vector<Vec2> inner(n);
  // A narrower rim where a full one would fold (never with the game's knobs, but shapes vary).
  for (int attempt = 0; attempt < 4; ++attempt, bevel *= 0.5f) {
    for (uint32_t i = 0; i < n; ++i) inner[i] = outline[i] + miters[i] * bevel;
    if (!FoldsLocally(inner)) break;
  }

  // Light from the upper left: rims facing it keep the picture's colour, the others darken.
  const Vec2 light = Vec2{-1, 1} / std::sqrt(2.0f);
  mesh->positions.reserve(2 * n);
  mesh->uvs.reserve(2 * n);
  mesh->colors.reserve(2 * n);
  for (uint32_t i = 0; i < n; ++i) {
    const Vec2 p = outline[i];
    const Vec2 m = miters[i];
    const float len = m.Length();
    const float facing = len > 0 ? -(m.x * light.x + m.y * light.y) / len : 0;  // outward · light
    const float shade = 0.80f + 0.20f * (facing + 1) * 0.5f;
    mesh->positions.push_back({p.x - center.x, p.y - center.y, 0});
    mesh->uvs.push_back(uv(p));
    mesh->colors.push_back({shade, shade, shade, 1});
  }
  for (uint32_t i = 0; i < n; ++i) {
    mesh->positions.push_back({inner[i].x - center.x, inner[i].y - center.y, 0});
    mesh->uvs.push_back(uv(inner[i]));
    mesh->colors.push_back(Color::White());
  }
  AppendRing(*mesh, 0, n, n);
  AppendLevelFill(*mesh, inner, n, center, Color::White(), &boardSize, fill);
  mesh->indices.shrink_to_fit();  // filled by the triangulator's pace; thousands of meshes are kept
  mesh->Apply();
  return mesh;
}

// `soft`: the outline filled dark with a rim fading out over `softness`; else (small on screen) one
// flat fill out to the middle of that rim.
MeshPtr BuildShadowLevel(std::span<const Vec2> outline, Vec2 center, float softness, float alpha, bool soft,
                         const std::vector<uint32_t>* fill = nullptr) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Shadow";
  const auto n = static_cast<uint32_t>(outline.size());
  if (n < 3) return mesh;
  const Color dark{0, 0, 0, alpha};
  if (!soft) {
    const std::vector<Vec2> edge = OutwardFade(outline, softness * 0.5f);
    mesh->positions.reserve(n);
    for (const Vec2& p : edge) mesh->positions.push_back({p.x - center.x, p.y - center.y, 0});
    mesh->colors.assign(n, dark);
    AppendLevelFill(*mesh, edge, 0, center, dark, nullptr, fill);
    mesh->uvs.assign(mesh->positions.size(), Vec2{});
    mesh->indices.shrink_to_fit();
    mesh->Apply();
    return mesh;
  }
  const std::vector<Vec2> outer = OutwardFade(outline, softness);
  mesh->positions.reserve(2 * n);
  for (uint32_t i = 0; i < n; ++i) {
    mesh->positions.push_back({outline[i].x - center.x, outline[i].y - center.y, 0});
    mesh->colors.push_back(dark);
  }
  for (uint32_t i = 0; i < n; ++i) {
    mesh->positions.push_back({outer[i].x - center.x, outer[i].y - center.y, 0});
    mesh->colors.push_back(Color::Clear());
  }
  mesh->uvs.assign(mesh->positions.size(), Vec2{});
  AppendRing(*mesh, n, 0, n);
  AppendLevelFill(*mesh, outline, 0, center, dark, nullptr, fill);
  if (mesh->uvs.size() < mesh->positions.size()) mesh->uvs.resize(mesh->positions.size());
  mesh->indices.shrink_to_fit();  // filled by the triangulator's pace; thousands of meshes are kept
  mesh->Apply();
  return mesh;
}

}  // namespace

MeshPtr BuildPieceMesh(std::span<const Vec2> outline, Vec2 center, Vec2 boardSize, float bevel) {
  MeshPtr mesh = BuildPieceLevel(outline, center, boardSize, bevel, true);
  // A rim only shows on pieces drawn larger than the outline's finer steps need, so the coarser
  // levels are all plain: the whole outline first, reusing the full mesh's fill (after its ring).
  const size_t ringIndices = 6 * outline.size();
  std::vector<uint32_t> outlineFill;
  if (mesh->indices.size() > ringIndices) {
    const auto n = static_cast<uint32_t>(outline.size());
    for (size_t i = ringIndices; i < mesh->indices.size(); ++i) {
      if (mesh->indices[i] < n || mesh->indices[i] >= 2 * n) {
        outlineFill.clear();  // a point the triangulator added: this fill cannot be reused
        break;
      }
      outlineFill.push_back(mesh->indices[i] - n);
    }
  }
  // Tolerances a step apart: a coarsely sampled knob loses its points in large jumps.
  static constexpr LevelPlan kLevels[] = {{1, false},          {2, false},          {4, false},
                                          {0, false, 1 / 80.0f}, {0, false, 1 / 60.0f}, {0, false, 1 / 40.0f},
                                          {0, false, 1 / 30.0f}, {0, false, 1 / 20.0f}};
  AddCoarserLevels(*mesh, outline, kLevels, kPieceDeviationPixels, bevel, kBevelPixels, std::move(outlineFill), [=](std::span<const Vec2> sparse, bool rim, const std::vector<uint32_t>* fill) {
    return BuildPieceLevel(sparse, center, boardSize, bevel, rim, fill);
  });
  return mesh;
}

MeshPtr BuildShadowMesh(std::span<const Vec2> fullOutline, Vec2 center, float softness, float alpha) {
  // A soft shadow needs no fine outline: every other point halves what the GPU has to draw (the
  // largest puzzle draws 176 of them every frame); corners are kept.
  const bool halve = fullOutline.size() > 48;
  const std::vector<Vec2> coarse = halve ? PointsAt(fullOutline, EveryStride(fullOutline, 2)) : std::vector<Vec2>{};
  MeshPtr mesh = BuildShadowLevel(halve ? std::span<const Vec2>(coarse) : fullOutline, center, softness, alpha, true);
  // Twice the piece's tolerances: a shadow may stray a pixel, its piece half of one.
  static constexpr LevelPlan kLevels[] = {{4, true},           {2, false},           {4, false},
                                          {8, false},           {0, false, 1 / 40.0f}, {0, false, 1 / 30.0f},
                                          {0, false, 1 / 20.0f}, {0, false, 1 / 15.0f}, {0, false, 1 / 10.0f}};
  AddCoarserLevels(*mesh, fullOutline, kLevels, kShadowDeviationPixels, softness, kFadePixels, {},
                   [=](std::span<const Vec2> sparse, bool soft, const std::vector<uint32_t>* fill) {
                     return BuildShadowLevel(sparse, center, softness, alpha, soft, fill);
                   });
  return mesh;
}

}  // namespace jig
