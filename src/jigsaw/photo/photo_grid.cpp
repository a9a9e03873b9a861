#include "jigsaw/photo/photo_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace jig {

bool IsPhotoPieceCount(int pieces) {
  return std::find(kPhotoPieceCounts.begin(), kPhotoPieceCounts.end(), pieces) != kPhotoPieceCounts.end();
}

int NearestPhotoPieceCount(int pieces) {
  // In 64 bits: any int may come in (a save's row, a command line), and n - pieces may not fit in 32.
  int best = kPhotoPieceCounts.front();
  for (int n : kPhotoPieceCounts) {
    if (std::llabs(int64_t{n} - pieces) < std::llabs(int64_t{best} - pieces)) best = n;
  }
  return best;
}

PhotoGrid ChoosePhotoGrid(int width, int height, int pieces) {
  const double aspect = static_cast<double>(std::max(width, 1)) / std::max(height, 1);
  const double n = std::max(pieces, 4);
  // Near-square pieces: columns / rows ≈ aspect. Try every row count around the ideal one and keep
  // the grid that misses the count and the square shape least (both measured as log ratios, the
  // count weighted double: players notice 1000 turning into 900 more than a slightly long piece).
  const double idealRows = std::sqrt(n / aspect);
  PhotoGrid best;
  double bestCost = 1e30;
  // A very tall photo has its ideal row count past half the pieces: look down to two rows then.
  const int hi = static_cast<int>(std::min(idealRows * 1.6 + 2, n));
  int lo = std::max(2, static_cast<int>(idealRows * 0.6));
  if (n / lo < 2) lo = 2;
  for (int rows = lo; rows <= hi; ++rows) {
    for (int columns : {static_cast<int>(std::floor(n / rows)), static_cast<int>(std::ceil(n / rows))}) {
      if (columns < 2) continue;
      const double count = static_cast<double>(columns) * rows;
      const double pieceAspect = (aspect / columns) * rows;  // piece width / height
      const double cost = 2 * std::fabs(std::log(count / n)) + std::fabs(std::log(pieceAspect));
      if (cost < bestCost) bestCost = cost, best = {columns, rows};
    }
  }
  return best;
}

bool PhotoGridFits(PhotoGrid grid, int width, int height) {
  if (grid.columns < 2 || grid.rows < 2 || width < 1 || height < 1) return false;
  const double pieceAspect = (static_cast<double>(width) / grid.columns) / (static_cast<double>(height) / grid.rows);
  return pieceAspect <= kMaxPieceStretch && pieceAspect >= 1 / kMaxPieceStretch;
}

int FittingPhotoPieceCount(int width, int height, int asked) {
  int coarsest = 0;  // the smallest listed count that fits, whose pieces are the largest
  for (auto it = kPhotoPieceCounts.rbegin(); it != kPhotoPieceCounts.rend(); ++it) {
    if (*it > asked) continue;
    const PhotoGrid grid = ChoosePhotoGrid(width, height, *it);
    if (!PhotoGridFits(grid, width, height)) continue;
    if (width / grid.columns >= kMinPiecePixels && height / grid.rows >= kMinPiecePixels) return *it;
    coarsest = *it;
  }
  return coarsest ? coarsest : asked;
}

}  // namespace jig
