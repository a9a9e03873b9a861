// The completion time as both jigsaw modes show it: whole seconds, then the text.
//   FormatPlayTime(RoundSeconds(75.4)) == "1:15m"
#pragma once
#include <string>

namespace jig {

class Translations;

// Elapsed seconds to the nearest whole second, an exact half going to the even neighbour; never below 0.
int RoundSeconds(double seconds);
// The text for t whole seconds: "07s", "1:15m", "1:02:05".
std::string FormatPlayTime(int t);
// The same parts in the player's language: the units and their order come from the language table.
std::string FormatPlayTime(const Translations& tr, int t);

}  // namespace jig
