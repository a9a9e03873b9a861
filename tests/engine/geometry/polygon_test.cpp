// Douglas–Peucker reduction, ear-clipping triangulation and convex decomposition on known shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/geometry/douglas_peucker.h"
#include "engine/geometry/outline.h"
#include "engine/geometry/polygon.h"
#include "engine/geometry/triangulate.h"

namespace jig {
namespace {

// Searches the whole list because the reduction of a closed polygon may begin at a different
// corner than its input did. An empty list gives false, and a point exactly eps away still counts.
bool HasPoint(const std::vector<Vec2>& pts, Vec2 p, float eps = 1e-5f) {
  return std::any_of(pts.begin(), pts.end(), [&](Vec2 q) { return (q - p).Length() <= eps; });
}

TEST(DouglasPeucker, NoisyStraightLineCollapsesToItsEnds) {
  std::vector<Vec2> line;
  // Heights cycle through -0.01, 0 and 0.01. The chord runs from (0, -0.01) to (10, 0), so the
  // worst point is about 0.02 off it, still under the 0.03 tolerance.
  for (int i = 0; i <= 100; ++i) line.push_back({i * 0.1f, (i % 3 - 1) * 0.01f});
  const auto out = DouglasPeucker(line, 0.03f, false);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out.front(), line.front());
  EXPECT_EQ(out.back(), line.back());
}

TEST(DouglasPeucker, OpenPolylineKeepsARealCorner) {
  std::vector<Vec2> path;
  for (int i = 0; i <= 10; ++i) path.push_back({i * 0.1f, 0.004f * (i % 2)});
  // Starts at 1 because the first loop already ended on the corner (1, 0). That corner lies about
  // 0.71 from the chord between the ends, while the 0.004 zigzag stays far below the tolerance.
  for (int i = 1; i <= 10; ++i) path.push_back({1.0f, i * 0.1f});
  const auto out = DouglasPeucker(path, 0.03f, false);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[1], (Vec2{1.0f, 0.0f}));
}

TEST(DouglasPeucker, SquareWithCollinearPointsKeepsFourCorners) {
  // Starts in the middle of the bottom edge: the start point is not a corner and must go.
  std::vector<Vec2> square;
  // Each loop stops one step before the next corner, which the following loop adds, so the 40
  // points hold no duplicates. The last loop ends at (0.4, 0), leaving the ring open.
  for (int i = 5; i < 10; ++i) square.push_back({i * 0.1f, 0});
  for (int i = 0; i < 10; ++i) square.push_back({1, i * 0.1f});
  for (int i = 0; i < 10; ++i) square.push_back({1 - i * 0.1f, 1});
  for (int i = 0; i < 10; ++i) square.push_back({0, 1 - i * 0.1f});
  for (int i = 0; i < 5; ++i) square.push_back({i * 0.1f, 0});
  for (const bool repeatFirst : {false, true}) {
    auto input = square;
    // A ring closed by repeating its first point must reduce to the same four corners as the open
    // one.
    if (repeatFirst) input.push_back(input.front());
    const auto out = DouglasPeucker(input, 0.03f, true);
    ASSERT_EQ(out.size(), 4u);
    for (Vec2 c : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) EXPECT_TRUE(HasPoint(out, c));
    EXPECT_NEAR(polygon::SignedArea(out), 1.0f, 1e-5f);  // winding kept
  }
}

TEST(DouglasPeucker, BumpAboveToleranceSurvivesBelowDoesNot) {
  // The tip of the bump stands 0.05 above the bottom edge, between the two tolerances tried below.
  const std::vector<Vec2> poly{{0, 0}, {0.5f, 0}, {0.55f, 0.05f}, {0.6f, 0}, {1, 0}, {1, 1}, {0, 1}};
  EXPECT_TRUE(HasPoint(DouglasPeucker(poly, 0.03f, true), {0.55f, 0.05f}));
  EXPECT_FALSE(HasPoint(DouglasPeucker(poly, 0.06f, true), {0.55f, 0.05f}));
}

TEST(DouglasPeucker, ClosedPolygonKeepsAtLeastThreePoints) {
  // Thin enough that every point lies within the tolerance of the long axis.
  const std::vector<Vec2> sliver{{0, 0}, {0.5f, 0.01f}, {1, 0}, {1, 0.02f}, {0.5f, 0.03f}, {0, 0.02f}};
  const auto out = DouglasPeucker(sliver, 0.1f, true);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_GT(std::fabs(polygon::SignedArea(out)), 0);
  // A tolerance of 5 exceeds every distance in this triangle, yet a closed result may not drop
  // below three points.
  EXPECT_EQ(DouglasPeucker(std::vector<Vec2>{{0, 0}, {1, 0}, {0, 1}}, 5, true).size(), 3u);
}

// ---------------------------------------------------------------------------------------------

std::vector<Vec2> Reversed(std::vector<Vec2> v) {
  // The parameter is a copy, so the caller's list is untouched. Reversing the order flips the
  // winding and with it the sign of the area.
  std::reverse(v.begin(), v.end());
  return v;
}

std::vector<Vec2> Circle(int n, float r) {
  std::vector<Vec2> pts;
  // Counter-clockwise from (r, 0). k stops at n - 1, so the first point is not repeated at the
  // end.
  for (int k = 0; k < n; ++k) pts.push_back(Vec2{std::cos(2 * kPi * k / n), std::sin(2 * kPi * k / n)} * r);
  return pts;
}

std::vector<Vec2> Star(int points, float outer, float inner) {
  std::vector<Vec2> pts;
  for (int k = 0; k < points * 2; ++k) {
    // Even k gives a tip and odd k an inner corner, half a tip spacing apart. Star(7, 2, 0.6f)
    // thus has 14 corners, every second one reflex.
    const float r = k % 2 ? inner : outer, a = kPi * k / points;
    pts.push_back(Vec2{std::cos(a), std::sin(a)} * r);
  }
  return pts;
}

// Counter-clockwise: along the base, then back over the teeth from right to left. Teeth are 1 wide
// and reach y = 3, with gaps down to y = 1. Comb(6) has a base 11 wide and 24 corners, ten of them
// reflex at the gap bottoms.
std::vector<Vec2> Comb(int teeth) {
  std::vector<Vec2> pts{{0, 0}, {static_cast<float>(teeth * 2 - 1), 0}};
  for (int t = teeth - 1; t >= 0; --t) {
    const float x = static_cast<float>(t * 2);
    pts.push_back({x + 1, 3});
    pts.push_back({x, 3});
    // The leftmost tooth has no gap to its left; its edge closes straight down to (0, 0).
    if (t > 0) {
      pts.push_back({x, 1});
      pts.push_back({x - 1, 1});
    }
  }
  return pts;
}

struct PolygonCase {
  std::string name;
  std::vector<Vec2> points;
};

std::vector<PolygonCase> Cases() {
  std::vector<Vec2> traced;
  {
    // A traced disc with a bite out of it: hundreds of nearly collinear points.
    std::vector<uint8_t> alpha(64 * 64);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const Vec2 p{x + 0.5f, y + 0.5f};
        // The disc reaches x = 60 and the bite spans 42 to 70, so the bite opens through the right
        // edge as a notch instead of forming a hole. The shape is symmetric about y = 32, so row
        // direction does not matter.
        alpha[y * 64 + x] = ((p - Vec2{32, 32}).Length() < 28 && (p - Vec2{56, 32}).Length() > 14) ? 255 : 0;
      }
    }
    traced = TraceAlphaContours(alpha, 64, 64)[0];
  }
  return {
      {"square clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
      {"ell", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}},
      {"notch clockwise", Reversed({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}})},
      {"collinear and repeated",
       {{0, 0}, {1, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {0, 1}, {0, 0}}},
      {"star", Star(7, 2, 0.6f)},
      {"comb", Comb(6)},
      {"circle 40", Circle(40, 1)},
      {"traced bitten disc", traced},
  };
}

TEST(Triangulate, TrianglesCoverThePolygonExactly) {
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.name);
    const auto tris = Triangulate(c.points);
    ASSERT_FALSE(tris.empty());
    double sum = 0;
    for (const auto& t : tris) {
      const float area = polygon::SignedArea(t);
      EXPECT_GT(area, 0);  // counter-clockwise, not degenerate
      sum += area;
      const Vec2 centroid = (t[0] + t[1] + t[2]) / 3;
      EXPECT_TRUE(polygon::Contains(c.points, centroid));  // nothing spills into a notch
    }
    // Clockwise cases have a negative signed area, while the triangles must come out positive for
    // either winding. For "ell" both sides are 3 + 2 = 5, with 0.0005 allowed.
    const float area = std::fabs(polygon::SignedArea(c.points));
    EXPECT_NEAR(sum, area, area * 1e-4);
  }
}

bool IsStrictlyConvex(const std::vector<Vec2>& piece) {
  const size_t n = piece.size();
  for (size_t k = 0; k < n; ++k) {
    // Cross product of the edges into and out of corner k, positive for a left turn. Zero means a
    // collinear or repeated point, so those fail too, as does any clockwise piece. Adding n before
    // subtracting 1 keeps the unsigned index from wrapping at k = 0.
    if (polygon::Cross(piece[k] - piece[(k + n - 1) % n], piece[(k + 1) % n] - piece[k]) <= 0) return false;
  }
  return true;
}

TEST(ConvexDecompose, PiecesAreConvexBoundedAndCoverThePolygon) {
  for (const auto& c : Cases()) {
    for (const int maxVertices : {8, 4}) {
      SCOPED_TRACE(c.name + " max " + std::to_string(maxVertices));
      const auto pieces = ConvexDecompose(c.points, maxVertices);
      ASSERT_FALSE(pieces.empty());
      double sum = 0;
      for (const auto& piece : pieces) {
        EXPECT_GE(piece.size(), 3u);
        EXPECT_LE(piece.size(), static_cast<size_t>(maxVertices));
        EXPECT_TRUE(IsStrictlyConvex(piece));
        Vec2 centroid;
        // The mean of a convex piece's corners lies inside it, so finding it outside the source
        // polygon means the piece spills over a notch.
        for (Vec2 p : piece) centroid += p / static_cast<float>(piece.size());
        EXPECT_TRUE(polygon::Contains(c.points, centroid));
        sum += polygon::SignedArea(piece);
      }
      const float area = std::fabs(polygon::SignedArea(c.points));
      EXPECT_NEAR(sum, area, area * 1e-4);
      // Pieces are unions of triangles at best, so a decomposition larger than the plain
      // triangulation would have gained nothing.
      EXPECT_LE(pieces.size(), Triangulate(c.points).size());
    }
  }
}

TEST(ConvexDecompose, MergesConvexRunsIntoFewPieces) {
  EXPECT_EQ(ConvexDecompose(Circle(8, 1)).size(), 1u);
  // A 2 x 1 rectangle with an extra point midway along both long sides; those points must not
  // split it.
  EXPECT_EQ(ConvexDecompose(std::vector<Vec2>{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}}).size(), 1u);
  // 40 corners in pieces of at most 8 need at least ceil(38 / 6) = 7; a few more is fine.
  EXPECT_LE(ConvexDecompose(Circle(40, 1)).size(), 10u);
  // The one reflex corner at (1, 1) rules out a single piece, and one cut from it is enough.
  EXPECT_EQ(ConvexDecompose(std::vector<Vec2>{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}).size(), 2u);
}

TEST(ConvexDecompose, DegenerateInputGivesNothingAndNeverCrashes) {
  const std::vector<std::vector<Vec2>> degenerate{
      {},
      {{1, 1}},
      {{0, 0}, {1, 1}},
      {{0, 0}, {1, 1}, {2, 2}, {3, 3}},
      {{2, 2}, {2, 2}, {2, 2}},
      {{0, 0}, {1, 0}, {1, 1e-10f}, {0, 1e-10f}},
      {{0, 0}, {NAN, 1}, {1, 1}},
  };
  // Too few points, zero or nearly zero area (1e-10 here) and NaN coordinates must all end in an
  // empty result from both functions.
  for (const auto& d : degenerate) {
    EXPECT_TRUE(Triangulate(d).empty());
    EXPECT_TRUE(ConvexDecompose(d).empty());
  }
  // A bow tie is not simple; any answer without a crash and with finite areas will do.
  const std::vector<Vec2> bowTie{{0, 0}, {1, 1}, {1, 0}, {0, 1}};
  // The two halves wind in opposite directions and their signed areas cancel to 0. An empty result
  // passes as well, since the loop then checks nothing.
  for (const auto& piece : ConvexDecompose(bowTie)) EXPECT_TRUE(std::isfinite(polygon::SignedArea(piece)));
}

}  // namespace
}  // namespace jig
