// The scheme of an absolute address ("https" of "HTTPS://example.org/a.jpg"), lower-cased, read by
// the rules of RFC 3986 (a letter, then letters, digits, "+", "-" or "."; then ":"), for transports
// that have no address parser of their own. Empty with `problem` set when there is none.
#pragma once
#include <string>

namespace jig {

std::string ParseUrlScheme(const std::string& url, std::string& problem);

}  // namespace jig
