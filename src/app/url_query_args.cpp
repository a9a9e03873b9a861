/*
 * Turns a URL query into option arguments in one pass from left to right. ArgsFromUrlQuery splits
 * at & and = while the text is still encoded and decodes the pieces afterwards, so %26 or %3D ends
 * up inside a key or value and does not split it.
 */
#include "app/url_query_args.h"

namespace jig {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      // For "%41" this is 4 * 16 + 1 = 65, the letter A. The loop's own increment steps over the
      // last of the three characters.
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::string> ArgsFromUrlQuery(std::string_view query) {
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  if (const size_t hash = query.find('#'); hash != std::string_view::npos) query = query.substr(0, hash);
  std::vector<std::string> args;
  while (!query.empty()) {
    const size_t amp = query.find('&');
    // Without another & amp is npos, and substr then takes all that remains.
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    if (pair.empty()) continue;
    const size_t eq = pair.find('=');
    const std::string key = PercentDecode(pair.substr(0, eq));
    if (key.empty() || key == "lang") continue;
    // The key names an option; "--" is added here, so "?--x" is no way around the list of options.
    args.push_back("--" + key);
    // "seed=" still adds an empty value argument, while "driver" without = adds none.
    if (eq != std::string_view::npos) args.push_back(PercentDecode(pair.substr(eq + 1)));
  }
  return args;
}

}  // namespace jig
