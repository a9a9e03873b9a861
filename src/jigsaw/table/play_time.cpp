#include "jigsaw/table/play_time.h"

#include <algorithm>
#include <cmath>

namespace jig {
namespace {

std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

int RoundSeconds(double seconds) {
  // Halves go to the even neighbour: the default rounding mode of nearbyint.
  return std::max(0, static_cast<int>(std::nearbyint(seconds)));
}

std::string FormatPlayTime(int t) {
  t = std::max(0, t);
  if (t < 3600) return std::to_string(t / 60) + ":" + TwoDigits(t % 60);
  return std::to_string(t / 3600) + ":" + TwoDigits((t % 3600) / 60) + ":" + TwoDigits(t % 60);
}

}  // namespace jig
