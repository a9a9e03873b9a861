// The classic jigsaw's difficulties, easiest first, in one table that the templates, the panels, the
// completion record, the scene builder and the command line all read. Difficulty d is solved when
// the record of a picture reaches level d + 1; level 0 is never solved, kTopLevel the hardest one.
//   const Difficulty& epic = kDifficulties[ClampDifficulty(d)];  // epic.rows × epic.columns pieces
#pragma once
#include <array>
#include <string>

#include "engine/core/math.h"

namespace jig {

struct Difficulty {
  int rows = 0;
  int columns = 0;
  const char* name = "";     // the button's text until the language table gives its own
  const char* textKey = "";  // the language table's row of the name
  Vec3 playPosition;      // where the puzzle is created: the small ones sit a little lower and right
};

inline constexpr std::array<Difficulty, 5> kDifficulties{{
    {4, 3, "EASY", "easy", {0.2f, -0.5f, 0}},
    {6, 4, "MEDIUM", "med", {0.2f, -0.5f, 0}},
    {10, 7, "ADVANCED", "adv", {}},
    {14, 9, "HARD", "hard", {}},
    {16, 11, "EPIC", "epic", {}},
}};
inline constexpr int kDifficultyCount = static_cast<int>(kDifficulties.size());
inline constexpr int kTopLevel = kDifficultyCount;

inline constexpr bool IsDifficulty(int d) { return d >= 0 && d < kDifficultyCount; }
inline constexpr int ClampDifficulty(int d) { return d < 0 ? 0 : d >= kDifficultyCount ? kDifficultyCount - 1 : d; }

// The level a finished puzzle of `rows` rows records: its difficulty + 1; 0 when no difficulty has
// that many rows (such a puzzle plays, but records nothing).
int LevelForRows(int rows);
// The key-value store's key of picture n's completion record.
std::string CompletionRecordKey(int picture);

}  // namespace jig
