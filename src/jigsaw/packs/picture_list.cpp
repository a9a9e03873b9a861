/*
 * Turns the list reply into numbered entries and prepares addresses for requests and for the log.
 * The parser keeps each piece as it came, white space included, and uses TrimAddress only to judge
 * the last one.
 */
#include "jigsaw/packs/picture_list.h"

#include <algorithm>

#include "engine/core/log.h"

namespace jig {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

std::string TrimAddress(std::string_view address) {
  size_t begin = 0;
  size_t end = address.size();
  while (begin < end && IsBlank(address[begin])) ++begin;
  while (end > begin && IsBlank(address[end - 1])) --end;
  return std::string(address.substr(begin, end - begin));
}

std::vector<std::string> ParsePictureList(std::string_view text) {
  std::vector<std::string> entries;
  size_t start = 0;
  // "a;;b;" gives "a", "", "b", "": the inner empty piece stays so that "b" keeps number 2, and
  // the last one is dropped below. An empty text ends as an empty list.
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

std::string ListRequestUrl(std::string_view base, int stamp) {
  return std::string(base) + "?t=" + std::to_string(stamp);
}

std::string AddressForLog(std::string_view address) {
  // Signed addresses carry their token in the query ("?token=..."): keep only that there was one.
  if (const size_t query = address.find('?'); query != std::string_view::npos) {
    // The part before "?" holds no other "?", so this recurses once, to strip the user part too.
    return AddressForLog(address.substr(0, query)) + "?\u2026";
  }
  const size_t scheme = address.find("://");
  if (scheme == std::string_view::npos) return std::string(address);
  const size_t hostStart = scheme + 3;
  const size_t hostEnd = std::min(address.find_first_of("/#", hostStart), address.size());
  const size_t at = address.rfind('@', hostEnd == 0 ? 0 : hostEnd - 1);
  if (at == std::string_view::npos || at < hostStart) return std::string(address);
  return std::string(address.substr(0, hostStart)) + std::string(address.substr(at + 1));
}

}  // namespace jig
