/*
 * Small text helpers for a picture list: splitting it at semicolons, trimming one address,
 * building the list's request URL and telling web addresses from other text. They share no state,
 * and ParsePictureList returns its pieces untrimmed.
 */
#include "jigsaw/picture_list.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"

namespace jig {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

// Text made only of blanks ends with both indexes equal and gives an empty string.
std::string TrimAddress(std::string_view address) {
  size_t begin = 0;
  size_t end = address.size();
  while (begin < end && IsBlank(address[begin])) ++begin;
  while (end > begin && IsBlank(address[end - 1])) --end;
  return std::string(address.substr(begin, end - begin));
}

// Empty pieces in the middle are kept, so later entries hold their positions: "a;;b" gives three
// entries, "a;b;" gives two and an empty text none.
std::vector<std::string> ParsePictureList(std::string_view text) {
  std::vector<std::string> entries;
  size_t start = 0;
  while (true) {
    const size_t cut = text.find(';', start);
    const std::string_view piece =
        text.substr(start, cut == std::string_view::npos ? text.size() - start : cut - start);
    if (entries.size() == kMaxPictureListEntries) {
      Log::Warning("The picture list has more than " + std::to_string(kMaxPictureListEntries) +
                   " entries; the rest are left out.");
      return entries;
    }
    entries.emplace_back(piece);
    if (cut == std::string_view::npos) break;
    start = cut + 1;
  }
  // Only an empty last piece goes: the text ended with ";" (and perhaps a line break).
  if (!entries.empty() && TrimAddress(entries.back()).empty()) entries.pop_back();
  return entries;
}

// The stamp is appended as is, so `base` must not carry a query of its own: "list" with 7 becomes
// "list?t=7".
std::string ListRequestUrl(std::string_view base, int stamp) {
  return std::string(base) + "?t=" + std::to_string(stamp);
}

bool IsWebAddress(std::string_view address) {
  const size_t colon = address.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme(address.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return (scheme == "http" || scheme == "https") && address.substr(colon).starts_with("://");
}

}  // namespace jig
