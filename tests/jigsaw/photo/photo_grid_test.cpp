#include "jigsaw/photo/photo_grid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace jig {
namespace {

struct GridCase {
  int width, height, pieces;
  int columns, rows;
};

TEST(PhotoGrid, FollowsThePhotosAspectWithNearSquarePieces) {
  const GridCase cases[] = {
      {4000, 3000, 1000, 37, 27}, {3000, 4000, 1000, 27, 37}, {1000, 1000, 24, 5, 5},    {1920, 1080, 24, 6, 4},
      {1080, 1920, 48, 5, 9},     {4000, 3000, 96, 12, 8},    {4000, 3000, 150, 14, 11}, {6000, 2000, 300, 30, 10},
      {800, 600, 500, 26, 19},    {800, 600, 750, 32, 24},    {2000, 6000, 24, 3, 8},    {8192, 16, 24, 12, 2},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " / " + std::to_string(c.pieces));
    const PhotoGrid g = ChoosePhotoGrid(c.width, c.height, c.pieces);
    EXPECT_EQ(g.columns, c.columns);
    EXPECT_EQ(g.rows, c.rows);
    EXPECT_GE(g.columns, 2);
    EXPECT_GE(g.rows, 2);
  }
}

TEST(PhotoGrid, EveryListedCountIsMetClosely) {
  for (const auto& [w, h] : {std::pair{4000, 3000}, {3000, 3000}, {1080, 1920}, {1920, 1080}, {3000, 1000}}) {
    for (int n : kPhotoPieceCounts) {
      const PhotoGrid g = ChoosePhotoGrid(w, h, n);
      const double pieceAspect = (static_cast<double>(w) / g.columns) / (static_cast<double>(h) / g.rows);
      EXPECT_NEAR(g.Pieces(), n, n * 0.12) << w << "x" << h << " " << n;
      EXPECT_LT(std::fabs(std::log(pieceAspect)), 0.3) << w << "x" << h << " " << n;
    }
  }
}

TEST(PhotoGrid, EveryShapeGetsAGridAndOnlyThinOnesAreRefused) {
  // Far past 1:67 either way, every count: a real grid comes back (never 0 x 0), and it fits
  // exactly when its pieces are no slivers.
  for (const auto& [w, h] : {std::pair{16, 8192}, {16, 1072}, {16, 1500}, {8192, 16}, {1, 8192}, {8192, 1}, {300, 4000},
                             {4000, 300}, {1000, 1000}}) {
    for (int n : kPhotoPieceCounts) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " / " + std::to_string(n));
      const PhotoGrid g = ChoosePhotoGrid(w, h, n);
      ASSERT_GE(g.columns, 2);
      ASSERT_GE(g.rows, 2);
      const double pieceAspect = (static_cast<double>(w) / g.columns) / (static_cast<double>(h) / g.rows);
      EXPECT_EQ(PhotoGridFits(g, w, h), pieceAspect <= kMaxPieceStretch && pieceAspect >= 1 / kMaxPieceStretch);
    }
  }
  struct Case {
    int w, h, pieces;
    bool fits;
  };
  const Case cases[] = {{16, 1072, 24, false}, {16, 1072, 1000, true}, {1072, 16, 24, false},
                        {800, 600, 24, true},   {8192, 16, 24, false}, {300, 4000, 24, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(PhotoGridFits(ChoosePhotoGrid(c.w, c.h, c.pieces), c.w, c.h), c.fits) << c.w << "x" << c.h;
  }
  EXPECT_FALSE(PhotoGridFits({0, 0}, 800, 600));
}

TEST(PhotoGrid, UnlistedCountsRoundToTheNearestListedOne) {
  EXPECT_TRUE(IsPhotoPieceCount(300));
  EXPECT_FALSE(IsPhotoPieceCount(301));
  EXPECT_EQ(NearestPhotoPieceCount(0), 24);
  EXPECT_EQ(NearestPhotoPieceCount(-2147483647 - 1), 24);
  EXPECT_EQ(NearestPhotoPieceCount(2147483647), 1000);
  EXPECT_EQ(NearestPhotoPieceCount(36), 24);  // a tie goes to the smaller
  EXPECT_EQ(NearestPhotoPieceCount(620), 500);
  EXPECT_EQ(NearestPhotoPieceCount(99999), 1000);
}

// A photo too small for the count asked is cut into the largest listed count whose pieces keep at
// least kMinPiecePixels of it, never into pieces a pixel or two wide.
TEST(PhotoGrid, ASmallPhotoGetsTheLargestCountWhosePiecesItCanFill) {
  struct Case {
    int w, h, asked, given;
    bool roomy;  // some listed count leaves pieces of kMinPiecePixels
  };
  const Case cases[] = {{4000, 3000, 1000, 1000, true}, {4000, 3000, 24, 24, true}, {640, 480, 1000, 500, true},
                        {320, 240, 1000, 96, true},     {320, 240, 48, 48, true},   {100, 100, 1000, 24, false},
                        {16, 1072, 1000, 96, false},    {30, 30, 300, 24, false}};
  for (const Case& c : cases) {
    const int given = FittingPhotoPieceCount(c.w, c.h, c.asked);
    EXPECT_EQ(given, c.given) << c.w << "x" << c.h << " asked " << c.asked;
    const PhotoGrid grid = ChoosePhotoGrid(c.w, c.h, given);
    EXPECT_TRUE(PhotoGridFits(grid, c.w, c.h)) << c.w << "x" << c.h;
    if (c.roomy) {
      EXPECT_GE(c.w / grid.columns, kMinPiecePixels) << c.w << "x" << c.h;
      EXPECT_GE(c.h / grid.rows, kMinPiecePixels) << c.w << "x" << c.h;
    }
  }
  // Too thin for any cut: the count asked stands, and the photo is refused for its shape.
  EXPECT_EQ(FittingPhotoPieceCount(8192, 16, 24), 24);
}

}  // namespace
}  // namespace jig

