/*
 * Maps a row count to its level, 10 rows being level 3, and builds the record's key.
 */
#include "jigsaw/table/difficulty.h"

namespace jig {

int LevelForRows(int rows) {
  for (int d = 0; d < kDifficultyCount; ++d) {
    if (kDifficulties[static_cast<size_t>(d)].rows == rows) return d + 1;
  }
  return 0;
}

std::string CompletionRecordKey(int picture) { return "puzzleCompleto" + std::to_string(picture); }

}  // namespace jig
