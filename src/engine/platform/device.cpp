/*
 * Walks the candidates in order, checking the disk only for those not given.
 */
#include "engine/platform/device.h"

#include <system_error>

namespace jig {

std::optional<std::filesystem::path> FindAssetsFolder(const std::vector<AssetsCandidate>& candidates) {
  for (const AssetsCandidate& c : candidates) {
    std::error_code ec;
    // With ec, a failed check yields false instead of throwing.
    if (c.given || std::filesystem::is_directory(c.folder, ec)) return c.folder;
  }
  return std::nullopt;
}

}  // namespace jig
