// ArgsFromUrlQuery: a page address's query as the game's command line, for the browser build:
// "?scene=2&seed=7&driver" → {"--scene", "2", "--seed", "7", "--driver"}. Keys and values are
// percent-decoded ("+" is a space); a value is always one argument, so it cannot smuggle in another
// option. `lang` is the page's own (the device language, see the web device), not an option.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace jig {

std::vector<std::string> ArgsFromUrlQuery(std::string_view query);
// "%41+b" → "A b"; a broken escape stays as written.
std::string PercentDecode(std::string_view text);

}  // namespace jig
