/*
 * Returns the lower-cased scheme before a URL's first colon, or an empty string with the reason in
 * `problem`, which success leaves unchanged.
 */
#include "engine/io/url_scheme.h"

#include <cctype>

namespace jig {

std::string ParseUrlScheme(const std::string& url, std::string& problem) {
  const size_t colon = url.find(':');
  if (url.empty() || colon == std::string::npos || colon == 0) {
    problem = "no scheme";
    return {};
  }
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    // Digits and signs may follow the first letter but not lead: "h2+x:a" gives "h2+x", while
    // "2h:a" fails.
    const bool fits = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
    if (!fits) {
      problem = "no scheme";
      return {};
    }
    scheme += static_cast<char>(std::tolower(c));
  }
  // Checks the part after the colon too; bytes from 0x80 up pass.
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x21 || u == 0x7f) {
      problem = "the address holds a space or a control character";
      return {};
    }
  }
  return scheme;
}

}  // namespace jig
