#include "jigsaw/table/play_time.h"

#include <algorithm>
#include <cmath>

#include "engine/run/translations.h"

namespace jig {
namespace {

std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

int RoundSeconds(double seconds) {
  // Halves go to the even neighbour: the default rounding mode of nearbyint.
  return std::max(0, static_cast<int>(std::nearbyint(seconds)));
}

std::string FormatPlayTime(int t) {
  const std::string hours = t < 3600 ? "" : std::to_string(t / 3600) + ":";
  const std::string minutes = t < 60 ? "" : t < 3600 ? std::to_string(t / 60) + ":" : TwoDigits((t % 3600) / 60) + ":";
  const std::string unit = t < 60 ? "s" : t < 3600 ? "m" : "";
  return hours + minutes + TwoDigits(t % 60) + unit;
}

std::string FormatPlayTime(const Translations& tr, int t) {
  if (t < 60) return tr.Format("timeSeconds", {TwoDigits(t)});
  if (t < 3600) return tr.Format("timeMinutes", {std::to_string(t / 60), TwoDigits(t % 60)});
  return tr.Format("timeHours", {std::to_string(t / 3600), TwoDigits((t % 3600) / 60), TwoDigits(t % 60)});
}

}  // namespace jig
