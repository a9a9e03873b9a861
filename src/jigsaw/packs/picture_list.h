// Picture list: the server's reply that names the classic jigsaw's pictures, and its request address.
// The reply is plain text, addresses separated by ";"; ParsePictureList splits it at every ";" and
// drops only an empty (or all white space) last piece, so entry n stays picture n. Addresses are
// trimmed with TrimAddress right before their request; ListRequestUrl adds the "?t=" cache breaker.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace jig {

// More entries than this are cut off (with a warning): a list of millions of ";" must not take the
// game's memory, and no pack list holds that many buttons.
constexpr size_t kMaxPictureListEntries = 10000;

std::vector<std::string> ParsePictureList(std::string_view text);
// The address without surrounding white space (space, tab, CR, LF, vertical tab, form feed).
std::string TrimAddress(std::string_view address);
// base + "?t=" + stamp, with base left exactly as given (even when it already has a query part).
std::string ListRequestUrl(std::string_view base, int stamp);
// The address as the log shows it: any "user:password@" before the host is left out, and a query
// part (where signed addresses keep their tokens) is shown as "?…".
std::string AddressForLog(std::string_view address);

}  // namespace jig
