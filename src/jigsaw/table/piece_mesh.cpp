#include "jigsaw/table/piece_mesh.h"

#include <algorithm>
#include <bit>
#include <cmath>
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

uint64_t Key(Vec2 p) {
  return (static_cast<uint64_t>(std::bit_cast<uint32_t>(p.x)) << 32) | std::bit_cast<uint32_t>(p.y);
}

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

// Quads between ring a (vertices a0..) and ring b (b0..), both n long, counter-clockwise seen from
// the camera whichever ring is outside.
void AppendRing(Mesh& mesh, uint32_t outer, uint32_t inner, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t j = (i + 1) % n;
    mesh.indices.insert(mesh.indices.end(), {outer + i, outer + j, inner + j, outer + i, inner + j, inner + i});
  }
}

}  // namespace

MeshPtr BuildPieceMesh(std::span<const Vec2> outline, Vec2 center, Vec2 boardSize, float bevel) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Piece";
  const auto n = static_cast<uint32_t>(outline.size());
  if (n < 3) return mesh;
  const std::vector<Vec2> miters = InwardMiters(outline);
  std::vector<Vec2> inner(n);
  // A narrower rim where a full one would fold (never with the game's knobs, but shapes vary).
  for (int attempt = 0; attempt < 4; ++attempt, bevel *= 0.5f) {
    for (uint32_t i = 0; i < n; ++i) inner[i] = outline[i] + miters[i] * bevel;
    if (!FoldsLocally(inner)) break;
  }

  auto uv = [&](Vec2 p) { return Vec2{p.x / boardSize.x + 0.5f, p.y / boardSize.y + 0.5f}; };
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
  AppendFill(*mesh, inner, n, center, Color::White(), &boardSize);
  mesh->Apply();
  return mesh;
}

MeshPtr BuildShadowMesh(std::span<const Vec2> fullOutline, Vec2 center, float softness, float alpha) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Shadow";
  // A soft shadow needs no fine outline: every other point halves what the GPU has to draw (the
  // largest puzzle draws 176 of them every frame); corners are kept.
  std::vector<Vec2> coarse;
  if (fullOutline.size() > 48) {
    coarse.reserve(fullOutline.size() / 2 + 4);
    for (size_t i = 0; i < fullOutline.size(); ++i) {
      const Vec2 a = fullOutline[(i + fullOutline.size() - 1) % fullOutline.size()], b = fullOutline[i],
                 c = fullOutline[(i + 1) % fullOutline.size()];
      const bool corner = std::fabs(polygon::Cross(b - a, c - b)) > 0.5f * (b - a).Length() * (c - b).Length();
      if (i % 2 == 0 || corner) coarse.push_back(b);
    }
  }
  const std::span<const Vec2> outline = coarse.empty() ? fullOutline : std::span<const Vec2>(coarse);
  const auto n = static_cast<uint32_t>(outline.size());
  if (n < 3) return mesh;
  const Color dark{0, 0, 0, alpha};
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
  AppendFill(*mesh, outline, 0, center, dark, nullptr);
  if (mesh->uvs.size() < mesh->positions.size()) mesh->uvs.resize(mesh->positions.size());
  mesh->Apply();
  return mesh;
}

}  // namespace jig
