// The cut of an own-photo jigsaw: the piece counts a player may choose and the grid (columns × rows)
// that gives that many pieces while keeping each piece near-square on a photo of the given size.
//   const PhotoGrid g = ChoosePhotoGrid(4000, 3000, 1000);  // 36 × 28
// Piece counts outside the list are rounded to the nearest one, so a bad --pieces never cuts oddly.
#pragma once
#include <array>

namespace jig {

inline constexpr std::array<int, 8> kPhotoPieceCounts = {24, 48, 96, 150, 300, 500, 750, 1000};

struct PhotoGrid {
  int columns = 0;
  int rows = 0;
  int Pieces() const { return columns * rows; }
};

bool IsPhotoPieceCount(int pieces);
// The listed count nearest to `pieces` (ties: the smaller).
int NearestPhotoPieceCount(int pieces);
// Columns × rows for a photo of width × height pixels (both at least 1) and a listed piece count:
// the grid whose count and piece shape are together closest to the request, at least 2 × 2.
PhotoGrid ChoosePhotoGrid(int width, int height, int pieces);

// A piece longer than this many times its width (either way) is a sliver whose tabs cannot be cut:
// the grid is refused rather than played.
inline constexpr double kMaxPieceStretch = 3.0;
// Whether `grid` cuts a width × height photo into pieces a player can handle.
bool PhotoGridFits(PhotoGrid grid, int width, int height);

// Pieces narrower than this many photo pixels show nothing of the picture: a small photo gets fewer.
inline constexpr int kMinPiecePixels = 24;
// The count a width × height photo is cut into when `asked` pieces are wanted: `asked` (a listed
// count) when its pieces are at least kMinPiecePixels, else the largest listed count below it whose
// pieces are; failing that, the fitting count with the largest pieces; `asked` when none fits.
int FittingPhotoPieceCount(int width, int height, int asked);

}  // namespace jig
