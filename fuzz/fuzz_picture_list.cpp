// Fuzz target: the jigsaw's picture list parser on any server reply.
// Joining the entries with ";" must give back the text (less only an empty last piece), the entry
// count stays under the cap, and trimming an address never grows it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "jigsaw/packs/picture_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (jig::Log::SetEcho(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto entries = jig::ParsePictureList(text);
  if (entries.size() > jig::kMaxPictureListEntries) std::abort();
  std::string joined;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) joined += ';';
    joined += entries[i];
    if (jig::TrimAddress(entries[i]).size() > entries[i].size()) std::abort();
  }
  if (entries.size() < jig::kMaxPictureListEntries) {
    // Either the whole text, or the whole text up to its last ";" whose tail is blank.
    if (joined != text) {
      const std::string_view head = text.substr(0, joined.size());
      const std::string_view tail = text.substr(joined.size());
      if (head != joined || tail.empty() || (!entries.empty() && tail[0] != ';') ||
          !jig::TrimAddress(entries.empty() ? tail : tail.substr(1)).empty()) {
        std::abort();
      }
    }
  }
  return 0;
}
