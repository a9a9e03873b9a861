// Fuzz target: the own-photo cut over any width x height x pieces: the grid choice, whether it fits,
// the cut plan and the scatter's reach. Every shape gets a grid of at least 2 x 2 (never 0 x 0), the
// plan's numbers are finite, and a grid that fits has no sliver pieces.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "jigsaw/photo/photo_grid.h"
#include "jigsaw/photo/photo_puzzle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 12) return 0;
  int32_t raw[3];
  std::memcpy(raw, data, sizeof raw);
  // Photos reach the cut between 16 and 8192 pixels a side; look a little past both ends.
  const int width = 1 + static_cast<int>(static_cast<uint32_t>(raw[0]) % 9000);
  const int height = 1 + static_cast<int>(static_cast<uint32_t>(raw[1]) % 9000);
  const int pieces = jig::NearestPhotoPieceCount(raw[2]);
  const jig::PhotoGrid grid = jig::ChoosePhotoGrid(width, height, pieces);
  if (grid.columns < 2 || grid.rows < 2 || grid.Pieces() > 4 * pieces) std::abort();
  const uint64_t seed = size >= 20 ? (uint64_t{data[12]} << 32) | data[13] : 0;
  const jig::PhotoCutPlan plan = jig::MakePhotoCutPlan(width, height, pieces, seed);
  if (!(plan.grid.columns == grid.columns && plan.grid.rows == grid.rows) || plan.seed == 0) std::abort();
  if (!std::isfinite(plan.pieceAspect) || plan.pieceAspect <= 0) std::abort();
  if (jig::PhotoGridFits(grid, width, height)) {
    if (plan.pieceAspect > jig::kMaxPieceStretch * 1.0001 || plan.pieceAspect < 1 / (jig::kMaxPieceStretch * 1.0001)) {
      std::abort();
    }
    const jig::Vec2 board = plan.BoardSize();
    const jig::Vec2 reach = jig::ScatterExtent(board, grid.Pieces(), plan.pieceAspect);
    if (!std::isfinite(reach.x) || !std::isfinite(reach.y) || reach.x < board.x || reach.y < board.y) std::abort();
  }
  return 0;
}
