// CompletionCardText: the text of a jigsaw's completion card, the same for the classic puzzles and
// own photos: what was solved (the difficulty's name or the piece count), the time as a clock shows
// it, and beside it the personal best of that difficulty or piece count, or "new best!" when this
// solve beat it.
//   CompletionCardText({"EPIC", "Time:", "BEST {0}", "new best!"}, 239, result)
//     == "EPIC\n\nTime: 3:59\nBEST 3:12"
#pragma once
#include <string>

#include "shared/play_stats.h"

namespace jig {

struct CompletionCardTexts {
  std::string solved;      // "EPIC", "96 pieces"
  std::string timeLabel;   // "Time:"
  std::string bestFormat;  // "BEST {0}", {0} the best time
  std::string newBest;     // "new best!"
};

// `result` is what recording this solve gave; null when nothing was recorded (no best shown).
std::string CompletionCardText(const CompletionCardTexts& texts, int seconds, const PlayResult* result);

}  // namespace jig
