// Collider outlines traced from mask sprites, checked where it matters: which world points the
// resulting PhysicsWorld2D collider answers for, including points inside concave notches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/geometry/douglas_peucker.h"
#include "engine/geometry/outline.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/geometry/polygon.h"

namespace jig {
namespace {

// A test shape in pixel coordinates of its texture (origin lower-left, y up).
struct MaskShape {
  std::string name;
  std::vector<Vec2> polygon;  // empty for the disc
  Vec2 discCentre;
  float discRadius = 0;
  std::vector<Vec2> corners;  // expected corners after the piece builder's simplification

  bool Inside(Vec2 p) const {
    if (polygon.empty()) return (p - discCentre).Length() <= discRadius;
    return polygon::Contains(polygon, p);
  }
  float DistanceToEdge(Vec2 p) const {
    if (polygon.empty()) return std::fabs((p - discCentre).Length() - discRadius);
    float best = 1e9f;
    for (size_t i = 0; i < polygon.size(); ++i) {
      best = std::min(best, polygon::DistanceToSegment(p, polygon[i], polygon[(i + 1) % polygon.size()]));
    }
    return best;
  }
};

// Antialiased like the game's mask art: alpha is the 4 x 4 supersampled coverage of each pixel.
TexturePtr Rasterize(const MaskShape& shape, int width, int height) {
  auto tex = std::make_shared<Texture>(width, height, Rgba8{255, 255, 255, 0});
  for (int row = 0; row < height; ++row) {
    for (int x = 0; x < width; ++x) {
      int covered = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          const Vec2 p{x + (sx + 0.5f) / 4, (height - 1 - row) + (sy + 0.5f) / 4};
          covered += shape.Inside(p) ? 1 : 0;
        }
      }
      tex->SetPixel(x, row, Rgba8{255, 255, 255, static_cast<uint8_t>(covered * 255 / 16)});
    }
  }
  return tex;
}

std::vector<Vec2> Hexagon(Vec2 c, float r) {
  std::vector<Vec2> pts;
  for (int k = 0; k < 6; ++k) pts.push_back(c + Vec2{std::cos(k * kPi / 3), std::sin(k * kPi / 3)} * r);
  return pts;
}

std::vector<MaskShape> Shapes() {
  const std::vector<Vec2> triangle{{0, 0}, {128, 0}, {64, 128}};
  const std::vector<Vec2> square{{16, 16}, {112, 16}, {112, 112}, {16, 112}};
  const std::vector<Vec2> notch{{8, 8}, {120, 8}, {120, 120}, {80, 120}, {80, 40}, {48, 40}, {48, 120}, {8, 120}};
  const std::vector<Vec2> ell{{8, 8}, {120, 8}, {120, 48}, {48, 48}, {48, 120}, {8, 120}};
  MaskShape disc{"disc", {}, {64, 64}, 56, {}};
  return {
      {"triangle", triangle, {}, 0, triangle}, disc,
      {"square", square, {}, 0, square},       {"hexagon", Hexagon({64, 64}, 60), {}, 0, Hexagon({64, 64}, 60)},
      {"notch", notch, {}, 0, notch},          {"ell", ell, {}, 0, ell},
  };
}

struct Placement {
  Vec2 pivot;
  float pixelsPerUnit;
  Vec2 bodyPosition;
};

class OutlineColliderTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(OutlineColliderTest, ColliderAnswersForTheVisibleShapeOnly) {
  const MaskShape shape = Shapes()[static_cast<size_t>(std::get<0>(GetParam()))];
  const Placement placements[] = {{{0.5f, 0.5f}, 100, {0, 0}}, {{0, 0}, 64, {3, -2}}, {{0.25f, 0.75f}, 100, {-1, 5}}};
  const Placement place = placements[std::get<1>(GetParam())];
  SCOPED_TRACE(shape.name);

  auto sprite = Sprite::Create(Rasterize(shape, 128, 128), place.pivot, place.pixelsPerUnit);
  auto paths = TraceOutline(*sprite);
  ASSERT_FALSE(paths.empty());
  // What the piece builder does with the first path.
  const std::vector<Vec2> reduced = DouglasPeucker(paths[0], 0.03f, true);

  PhysicsWorld2D world;
  ASSERT_TRUE(world.CreateBody(7, BodyDef{.position = place.bodyPosition}));
  ASSERT_TRUE(world.SetShapes(7, {ShapeDef::Polygon(reduced)}));

  auto toWorld = [&](Vec2 px) {
    return place.bodyPosition + (px - Vec2{place.pivot.x * 128, place.pivot.y * 128}) / place.pixelsPerUnit;
  };
  // Keep clear of the edge by the simplification tolerance plus a pixel of tracing.
  const float marginPx = 0.03f * place.pixelsPerUnit + 1.5f;
  int checkedInside = 0, checkedOutside = 0;
  for (float y = -6; y <= 134; y += 3) {
    for (float x = -6; x <= 134; x += 3) {
      const Vec2 px{x, y};
      if (shape.DistanceToEdge(px) < marginPx) continue;
      const bool expected = shape.Inside(px);
      const auto hit = world.OverlapPoint(toWorld(px));
      EXPECT_EQ(hit.has_value(), expected) << "pixel (" << x << ", " << y << ")";
      (expected ? checkedInside : checkedOutside)++;
    }
  }
  EXPECT_GT(checkedInside, 100);
  EXPECT_GT(checkedOutside, 100);
}

INSTANTIATE_TEST_SUITE_P(Shapes, OutlineColliderTest,
                         ::testing::Combine(::testing::Range(0, 6), ::testing::Range(0, 3)));

TEST(Outline, ConcaveNotchAndEmptyQuadrantAreNotCovered) {
  for (const MaskShape& shape : Shapes()) {
    if (shape.name != "notch" && shape.name != "ell") continue;
    auto sprite = Sprite::Create(Rasterize(shape, 128, 128), {0, 0}, 100);
    const auto reduced = DouglasPeucker(TraceOutline(*sprite)[0], 0.03f, true);
    PhysicsWorld2D world;
    world.CreateBody(1, {});
    world.SetShapes(1, {ShapeDef::Polygon(reduced)});
    const Vec2 hollow = shape.name == "notch" ? Vec2{0.64f, 1.0f} : Vec2{0.9f, 0.9f};
    EXPECT_FALSE(world.OverlapPoint(hollow)) << shape.name;
    EXPECT_TRUE(world.OverlapPoint({0.2f, 0.2f})) << shape.name;
    EXPECT_GT(world.FixtureCount(1), 1) << shape.name;
  }
}

TEST(Outline, SimplifiedPathKeepsTheShapesCorners) {
  for (const MaskShape& shape : Shapes()) {
    if (shape.corners.empty()) continue;
    SCOPED_TRACE(shape.name);
    auto sprite = Sprite::Create(Rasterize(shape, 128, 128), {0, 0}, 100);
    const auto reduced = DouglasPeucker(TraceOutline(*sprite)[0], 0.03f, true);
    EXPECT_EQ(reduced.size(), shape.corners.size());
    for (Vec2 corner : shape.corners) {
      float nearest = 1e9f;
      for (Vec2 p : reduced) nearest = std::min(nearest, (p * 100 - corner).Length());
      EXPECT_LT(nearest, 3.0f) << "corner (" << corner.x << ", " << corner.y << ") in pixels";
    }
  }
}

TEST(Outline, PathsAreCounterClockwiseOpenAndLargestFirst) {
  // A small square at the left, a larger disc with a hole at the right.
  Texture tex(96, 48);
  for (int row = 0; row < 48; ++row) {
    for (int x = 0; x < 96; ++x) {
      const float yUp = 47 - row + 0.5f, xc = x + 0.5f;
      const bool small = xc > 4 && xc < 20 && yUp > 4 && yUp < 20;
      const float r = (Vec2{xc, yUp} - Vec2{64, 24}).Length();
      const bool ring = r < 20 && r > 8;
      if (small || ring) tex.SetPixel(x, row, {0, 0, 0, 255});
    }
  }
  Sprite sprite = *Sprite::Create(std::make_shared<Texture>(tex), {0, 0}, 1);
  const auto paths = TraceOutline(sprite);
  ASSERT_EQ(paths.size(), 2u);  // the ring's hole is not a path of its own
  for (const auto& path : paths) {
    EXPECT_GT(polygon::SignedArea(path), 0);
    EXPECT_NE(path.front(), path.back());
  }
  EXPECT_NEAR(polygon::SignedArea(paths[0]), kPi * 20 * 20, kPi * 2 * 20 * 1.0f);
  EXPECT_NEAR(polygon::SignedArea(paths[1]), 16 * 16, 4 * 16 * 0.5f);
  EXPECT_TRUE(polygon::Contains(paths[0], {64, 24 + 14}));
  EXPECT_TRUE(polygon::Contains(paths[1], {12, 12}));
}

TEST(Outline, StraightEdgesCollapseToFewPoints) {
  Texture tex(64, 64, Rgba8{0, 0, 0, 255});
  const auto paths = TraceOutline(*Sprite::Create(std::make_shared<Texture>(tex), {0.5f, 0.5f}, 32));
  ASSERT_EQ(paths.size(), 1u);
  // Four sides and at most a chamfer at each corner, within a pixel of the full bounds.
  EXPECT_LE(paths[0].size(), 8u);
  for (Vec2 p : paths[0]) {
    EXPECT_LE(std::fabs(p.x), 1.0f + 1e-5f);
    EXPECT_LE(std::fabs(p.y), 1.0f + 1e-5f);
    EXPECT_GE(std::max(std::fabs(p.x), std::fabs(p.y)), 1.0f - 1.0f / 32);
  }
}

TEST(Outline, TracesOnlyTheSpritesRectOfAnAtlas) {
  // Atlas 64 x 32: an opaque left half, and in the right half a 10 x 6 block whose lower-left
  // pixel is at (40, 4) counted from the texture's bottom.
  Texture tex(64, 32);
  for (int row = 0; row < 32; ++row) {
    for (int x = 0; x < 32; ++x) tex.SetPixel(x, row, {0, 0, 0, 255});
  }
  for (int yUp = 4; yUp < 10; ++yUp) {
    for (int x = 40; x < 50; ++x) tex.SetPixel(x, 31 - yUp, {0, 0, 0, 255});
  }
  Sprite sprite;
  sprite.texture = std::make_shared<Texture>(tex);
  sprite.rect = {32, 0, 32, 32};
  sprite.pivot = {0, 0};
  sprite.pixelsPerUnit = 1;
  const auto paths = TraceOutline(sprite);
  ASSERT_EQ(paths.size(), 1u);
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (Vec2 p : paths[0]) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  EXPECT_NEAR(minX, 8, 0.01f);
  EXPECT_NEAR(maxX, 18, 0.01f);
  EXPECT_NEAR(minY, 4, 0.01f);
  EXPECT_NEAR(maxY, 10, 0.01f);
}

TEST(Outline, NothingVisibleGivesNoPath) {
  EXPECT_TRUE(TraceOutline(*Sprite::Create(std::make_shared<Texture>(16, 16), {0.5f, 0.5f}, 100)).empty());
  EXPECT_TRUE(TraceOutline(Sprite{}).empty());
  // Alpha just under the threshold is not visible; a lower threshold sees it.
  Texture half(8, 8, Rgba8{0, 0, 0, 127});
  EXPECT_TRUE(TraceOutline(*Sprite::Create(std::make_shared<Texture>(half), {0.5f, 0.5f}, 100)).empty());
  EXPECT_EQ(TraceOutline(*Sprite::Create(std::make_shared<Texture>(half), {0.5f, 0.5f}, 100), 0.25f).size(), 1u);
}

}  // namespace
}  // namespace jig
