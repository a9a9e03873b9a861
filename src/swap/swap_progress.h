// SwapProgress: a swap puzzle in progress as text, to continue it in a later run: the cell each piece
// lies on (the upright pieces, then the turned ones, in the group's order), the swaps and hints used,
// the hints left and the seconds played. Parse refuses anything that is not exactly such a record.
//   std::string text = SwapProgress::Capture(group, seconds).Format();
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace jig {

class PuzzlesGroup;

struct SwapProgress {
  std::vector<Vec2i> cells;
  int swapsMade = 0;
  int hintsUsed = 0;
  int hintsLeft = 0;
  int seconds = 0;

  static SwapProgress Capture(const PuzzlesGroup& group, int seconds);
  std::string Format() const;
  static std::optional<SwapProgress> Parse(std::string_view text);
  bool operator==(const SwapProgress&) const = default;
};

}  // namespace jig
