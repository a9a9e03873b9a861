// The completion time as both jigsaw modes show it: whole seconds, then the text, a clock's
// minutes and seconds (hours first from an hour on), the same in every language.
//   FormatPlayTime(RoundSeconds(75.4)) == "1:15"
#pragma once
#include <string>

namespace jig {

// Elapsed seconds to the nearest whole second, an exact half going to the even neighbour; never below 0.
int RoundSeconds(double seconds);
// The text for t whole seconds: "0:07", "1:15", "1:02:05".
std::string FormatPlayTime(int t);

}  // namespace jig
