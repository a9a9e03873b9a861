#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "engine/geometry/polygon.h"
#include "jigsaw/table/difficulty.h"
#include "jigsaw/table/piece_mesh.h"
#include "jigsaw/table/piece_outline.h"
#include "jigsaw/table/puzzle_template.h"

namespace jig {
namespace {

float MeshArea(const Mesh& mesh, size_t firstIndex = 0) {
  double area = 0;
  for (size_t t = firstIndex; t + 2 < mesh.indices.size(); t += 3) {
    const Vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
               c = mesh.positions[mesh.indices[t + 2]];
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
  }
  return static_cast<float>(area);
}

bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  auto orient = [](Vec2 p, Vec2 q, Vec2 r) { return polygon::Cross(q - p, r - p); };
  const float d1 = orient(c, d, a), d2 = orient(c, d, b), d3 = orient(a, b, c), d4 = orient(a, b, d);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool SelfIntersects(const std::vector<Vec2>& p) {
  const size_t n = p.size();
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
    }
  }
  return false;
}

// Every template's pieces are simple counter-clockwise outlines whose areas add up to the board
// (knobs and notches cancel out), and whose meshes cover exactly their outline.
TEST(PieceShapes, EveryTemplateTilesTheBoardWithSimpleOutlines) {
  const Vec2 board{3.6f, 5.4f};
  for (const Difficulty& size : kDifficulties) {
    SCOPED_TRACE(std::to_string(size.rows) + "x" + std::to_string(size.columns));
    const JigsawCut cut = JigsawCut::Generate(size.rows, size.columns, board, 77);
    const Vec2 cell = cut.CellSize();
    const float small = std::min(cell.x, cell.y);
    double total = 0;
    for (int i = 0; i < size.rows; ++i) {
      for (int k = 0; k < size.columns; ++k) {
        const std::vector<Vec2> outline = cut.PieceOutline(i, k);
        const float area = polygon::SignedArea(outline);
        ASSERT_GT(area, 0) << "piece " << i << "x" << k << " is not counter-clockwise";
        ASSERT_FALSE(SelfIntersects(outline)) << "piece " << i << "x" << k;
        total += area;
        const MeshPtr mesh = BuildPieceMesh(outline, cut.CellCenter(i, k), board, small * 0.03f);
        ASSERT_NEAR(MeshArea(*mesh), area, area * 0.002f) << "piece " << i << "x" << k;
        const MeshPtr shadow = BuildShadowMesh(outline, cut.CellCenter(i, k), small * 0.07f, 0.45f);
        // The shadow's inner fill (after its fading rim) covers the outline, drawn a little coarser.
        ASSERT_NEAR(MeshArea(*shadow, shadow->positions.size() / 2 * 6), area, area * 0.03f);
        // Its fading rim never folds back (a fold darkens the rim twice: dark specks by the knobs).
        const size_t n = shadow->positions.size() / 2;
        for (size_t v = 0; v < n; ++v) {
          const Vec3 in = shadow->positions[(v + 1) % n] - shadow->positions[v];
          const Vec3 out = shadow->positions[n + (v + 1) % n] - shadow->positions[n + v];
          ASSERT_GT(in.x * out.x + in.y * out.y, 0) << "piece " << i << "x" << k << " rim segment " << v;
        }
      }
    }
    EXPECT_NEAR(total, board.x * board.y, board.x * board.y * 1e-4);
  }
}

TEST(PieceShapes, NeighboursShareTheirEdgeAndKnobsPointOneWay) {
  const JigsawCut cut = JigsawCut::Generate(4, 3, {3.6f, 5.4f}, 5);
  // The right edge of (1, 0) and the left edge of (1, 1) hold the same points.
  const auto a = cut.PieceOutline(1, 0), b = cut.PieceOutline(1, 1);
  std::set<std::pair<float, float>> pa, pb;
  const float seam = cut.CellCenter(1, 0).x + cut.CellSize().x * 0.5f;
  const float beyond = cut.CellSize().x * 0.05f;  // the shoulders may dip a hair across the seam
  int bulgeA = 0, bulgeB = 0;
  for (Vec2 p : a) {
    pa.insert({p.x, p.y});
    if (p.x > seam + beyond) ++bulgeA;
  }
  for (Vec2 p : b) {
    pb.insert({p.x, p.y});
    if (p.x < seam - beyond) ++bulgeB;
  }
  int shared = 0;
  for (const auto& p : pa) shared += pb.count(p) ? 1 : 0;
  EXPECT_GT(shared, 10);
  // The knob lies on exactly one side of the seam.
  EXPECT_TRUE((bulgeA > 0) != (bulgeB > 0));
  // Outer edges are straight: nothing of a corner piece lies outside the board.
  for (Vec2 p : cut.PieceOutline(0, 0)) {
    EXPECT_GE(p.x, -1.8f - 1e-5f);
    EXPECT_LE(p.y, 2.7f + 1e-5f);
  }
}

TEST(PieceShapes, UvsFollowTheBoardPosition) {
  const Vec2 board{3.6f, 5.4f};
  const JigsawCut cut = JigsawCut::Generate(6, 4, board, 9);
  const Vec2 c = cut.CellCenter(2, 1);
  const MeshPtr mesh = BuildPieceMesh(cut.PieceOutline(2, 1), c, board, 0.02f);
  ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
  ASSERT_EQ(mesh->colors.size(), mesh->positions.size());
  for (size_t i = 0; i < mesh->positions.size(); ++i) {
    const Vec3 p = mesh->positions[i];
    EXPECT_NEAR(mesh->uvs[i].x, (p.x + c.x) / board.x + 0.5f, 1e-5f);
    EXPECT_NEAR(mesh->uvs[i].y, (p.y + c.y) / board.y + 0.5f, 1e-5f);
  }
}

// The coarser levels of a piece and its shadow: each draws fewer triangles than the one before, for
// smaller sizes only, covers about the same area, keeps the board's texture mapping, and no point of
// a level strays from the true outline by more than a pixel at the largest size it is drawn at.
TEST(PieceShapes, CoarserLevelsAreSmallerForSmallerSizesAndKeepTheShape) {
  const Vec2 board{3.6f, 5.4f};
  const JigsawCut cut = JigsawCut::Generate(6, 4, board, 9);
  const Vec2 c = cut.CellCenter(2, 1);
  const std::vector<Vec2> outline = cut.PieceOutline(2, 1);
  const MeshPtr piece = BuildPieceMesh(outline, c, board, 0.02f);
  const MeshPtr shadow = BuildShadowMesh(outline, c, 0.05f, 0.45f);
  float perimeter = 0;
  for (size_t i = 0; i < outline.size(); ++i) perimeter += (outline[(i + 1) % outline.size()] - outline[i]).Length();
  for (const MeshPtr& mesh : {piece, shadow}) {
    SCOPED_TRACE(mesh->name);
    ASSERT_GE(mesh->coarser.size(), 1u);
    const auto [lo, hi] = mesh->Bounds();
    const float extent = std::max(hi.x - lo.x, hi.y - lo.y);
    size_t triangles = mesh->indices.size();
    float limit = std::numeric_limits<float>::infinity();
    for (const Mesh::Detail& detail : mesh->coarser) {
      ASSERT_TRUE(detail.Get());
      struct {
        const MeshPtr& mesh;
        float maxPixels;
      } level{detail.Get(), detail.maxPixels};
      EXPECT_LT(level.mesh->indices.size(), triangles);
      EXPECT_LE(level.maxPixels, limit);
      EXPECT_GT(level.maxPixels, 4);
      const float pixel = extent / level.maxPixels;  // local units per pixel at its largest
      // At most a band a pixel wide along the outline changes hands.
      EXPECT_NEAR(MeshArea(*level.mesh), MeshArea(*mesh), perimeter * pixel);
      for (const Vec3& p : level.mesh->positions) {
        float nearest = std::numeric_limits<float>::infinity();
        for (size_t i = 0; i < outline.size(); ++i) {
          const Vec2 a = outline[i] - c, b = outline[(i + 1) % outline.size()] - c, q{p.x, p.y};
          const Vec2 ab = b - a;
          const float t = std::clamp(((q - a).x * ab.x + (q - a).y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
          nearest = std::min(nearest, (q - (a + ab * t)).Length());
        }
        // Points of the rim and of the shadow's fade lie inside or outside the outline by their width.
        EXPECT_LE(nearest, 0.05f + pixel) << p.x << ", " << p.y;
      }
      if (!level.mesh->uvs.empty() && mesh == piece) {
        for (size_t i = 0; i < level.mesh->positions.size(); ++i) {
          EXPECT_NEAR(level.mesh->uvs[i].x, (level.mesh->positions[i].x + c.x) / board.x + 0.5f, 1e-5f);
        }
      }
      triangles = level.mesh->indices.size();
      limit = level.maxPixels;
    }
  }
}

// The level drawn when `mesh`'s bounds span `pixels` on screen, as the backend picks it.
const Mesh& LevelAt(const Mesh& mesh, float pixels) {
  const Mesh* chosen = &mesh;
  for (const Mesh::Detail& level : mesh.coarser) {
    if (!(pixels <= level.maxPixels) || !level.Get()) break;
    chosen = level.Get().get();
  }
  return *chosen;
}

// Drawn as small as the pieces of the largest photo puzzle (about 20 pixels), a shadow is one flat fill
// costing no more triangles than its piece; drawn large it still fades out softly.
TEST(PieceShapes, AShadowDrawnSmallIsAFlatFillNoCostlierThanItsPiece) {
  const Vec2 board{3.6f, 5.4f};
  const JigsawCut cut = JigsawCut::Generate(6, 4, board, 9);
  const Vec2 cell = cut.CellSize();
  const float small = std::min(cell.x, cell.y);
  for (const auto& [row, column] : {std::pair{0, 0}, std::pair{2, 1}, std::pair{5, 3}}) {
    SCOPED_TRACE(std::to_string(row) + "x" + std::to_string(column));
    const Vec2 c = cut.CellCenter(row, column);
    const std::vector<Vec2> outline = cut.PieceOutline(row, column);
    const MeshPtr piece = BuildPieceMesh(outline, c, board, small * 0.03f);
    const MeshPtr shadow = BuildShadowMesh(outline, c, small * 0.07f, 0.45f);
    auto fades = [](const Mesh& m) {
      return std::any_of(m.colors.begin(), m.colors.end(), [](const Color& k) { return k.a < 0.45f; });
    };
    const Mesh& tiny = LevelAt(*shadow, 20);
    EXPECT_FALSE(fades(tiny));
    EXPECT_LE(tiny.indices.size(), LevelAt(*piece, 20).indices.size());
    // The flat fill reaches halfway out along the fade, so it darkens about as much of the table.
    const float fadeArea = MeshArea(*shadow) - MeshArea(*shadow, shadow->positions.size() / 2 * 6);
    const float outlineArea = polygon::SignedArea(outline);
    EXPECT_NEAR(MeshArea(tiny) - outlineArea, fadeArea * 0.5f, fadeArea * 0.2f);
    EXPECT_TRUE(fades(LevelAt(*shadow, 200)));
  }
}

// The largest puzzles sample each curve of a knob with a few points, nearly all of them sharp turns:
// drawn small, such a piece still thins out, and no point of its true outline is more than half a
// pixel from the outline of the level drawn at the largest size that level is allowed.
TEST(PieceShapes, ACoarselySampledPieceThinsOutWhenDrawnSmall) {
  const Vec2 board{3.6f, 5.4f};
  const JigsawCut cut = JigsawCut::Generate(6, 4, board, 9, 3);
  const Vec2 c = cut.CellCenter(2, 1);
  const std::vector<Vec2> outline = cut.PieceOutline(2, 1);
  const MeshPtr piece = BuildPieceMesh(outline, c, board, 0.02f);
  // Kept by their turns alone, two thirds of the points would stay.
  EXPECT_LT(LevelAt(*piece, 20).indices.size() / 3 * 10, outline.size() * 6);
  const auto [lo, hi] = piece->Bounds();
  const float extent = std::max(hi.x - lo.x, hi.y - lo.y);
  for (const Mesh::Detail& detail : piece->coarser) {
    const Mesh& level = *detail.Get();
    if (!level.colors.empty()) continue;  // a level with the bevel keeps every point
    const float pixel = extent / detail.maxPixels;
    const size_t n = level.positions.size();
    for (const Vec2& point : outline) {
      const Vec2 q = point - c;
      float nearest = std::numeric_limits<float>::infinity();
      for (size_t i = 0; i < n; ++i) {
        const Vec2 a{level.positions[i].x, level.positions[i].y};
        const Vec2 ab = Vec2{level.positions[(i + 1) % n].x, level.positions[(i + 1) % n].y} - a;
        const float t = std::clamp(((q - a).x * ab.x + (q - a).y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
        nearest = std::min(nearest, (q - (a + ab * t)).Length());
      }
      EXPECT_LE(nearest, 0.5f * pixel + 1e-5f) << "at " << detail.maxPixels << " px";
    }
  }
}

}  // namespace
}  // namespace jig
