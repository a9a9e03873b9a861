// Format0: the game's label patterns with one placeholder, "{0}" ("LEVEL {0}", "{0}/90"), filled
// with a value. Every "{0}" is replaced; a pattern without one comes back unchanged.
//   Format0("LEVEL {0}", 3) == "LEVEL 3"
#pragma once
#include <string>
#include <string_view>

namespace jig {

inline std::string Format0(std::string_view pattern, std::string_view value) {
  std::string out;
  out.reserve(pattern.size() + value.size());
  for (size_t i = 0; i < pattern.size();) {
    if (pattern.compare(i, 3, "{0}") == 0) {
      out += value;
      i += 3;
    } else {
      out += pattern[i++];
    }
  }
  return out;
}

inline std::string Format0(std::string_view pattern, int value) { return Format0(pattern, std::to_string(value)); }

}  // namespace jig
