/*
 * Sorts a failed save into "disk full" or "cannot write" and tells the player in the scene's
 * language. ReportSaveTrouble ties the steps together: it logs the raw error, classifies it, and
 * posts the matching text as a notice.
 */
#include "jigsaw/photo/photo_save_trouble.h"

#include "engine/core/log.h"
#include "engine/run/notices.h"

namespace jig {

SaveTrouble ClassifySaveError(std::string_view error, const std::filesystem::path& folder) {
  for (std::string_view full : {"disk is full", "No space left"}) {
    if (error.find(full) != std::string_view::npos) return SaveTrouble::DiskFull;
  }
  // Less than a page or two of the database left: no write can get through.
  constexpr std::uintmax_t kNearlyFull = 64 * 1024;
  // The error_code overload keeps a missing or unreadable folder from throwing while a failure is
  // being reported; the answer then falls through to CannotWrite.
  std::error_code ec;
  if (!folder.empty()) {
    const std::filesystem::space_info space = std::filesystem::space(folder, ec);
    if (!ec && space.available < kNearlyFull) return SaveTrouble::DiskFull;
  }
  return SaveTrouble::CannotWrite;
}

// The key and the English text are chosen together, so a missing translation still describes the
// same trouble.
std::string SaveTroubleText(SaveTrouble trouble, const WordsFor& wordsFor) {
  const bool full = trouble == SaveTrouble::DiskFull;
  const std::string_view key = full ? "saveDiskFull" : "saveFailed";
  const std::string_view english = full ? kSaveDiskFullText : kSaveFailedText;
  return wordsFor ? wordsFor(key, english) : std::string(english);
}

void ReportSaveTrouble(World& world, std::string_view error, const std::filesystem::path& folder,
                       const WordsFor& wordsFor) {
  Log::Error("Puzzle not saved (" + std::string(error) + ")");
  Notices::Of(world).Post(SaveTroubleText(ClassifySaveError(error, folder), wordsFor));
}

}  // namespace jig
