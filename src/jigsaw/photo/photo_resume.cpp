/*
 * Turns a save id, or 0 for "pick one", into a save whose picture is decoded and whose table fits
 * the puzzle that will be cut from it. One path serves both cases: TryLoad checks a single save,
 * and LoadResumableSave either passes on its result or walks the store's list until one passes.
 * Failures come back as sentences ready to show.
 */
#include "jigsaw/photo/photo_resume.h"

#include "engine/core/log.h"
#include "engine/io/image_codec.h"
#include "jigsaw/photo/photo_grid.h"

namespace jig {
namespace {

// The save with its picture, or why it cannot be continued.
Result<ResumableSave> TryLoad(PhotoSaveStore& store, int64_t id) {
  auto loaded = store.Load(id);
  if (!loaded) return Failure{"The saved puzzle cannot be continued: " + loaded.Error() + "."};
  auto decoded = DecodeImage(loaded->picture);
  if (!decoded) return Failure{"The saved puzzle's picture cannot be read."};
  // The grid is not stored but worked out again from the decoded size and the piece count, so it
  // has to agree with the stored table: a plan of 6 columns against a table of 5 is refused before
  // any position is applied to the wrong piece.
  const PhotoCutPlan plan =
      MakePhotoCutPlan(decoded->Width(), decoded->Height(), NearestPhotoPieceCount(loaded->pieces), loaded->seed);
  if (!PhotoGridFits(plan.grid, decoded->Width(), decoded->Height()) || plan.grid.columns != loaded->table.columns ||
      plan.grid.rows != loaded->table.rows) {
    return Failure{"The saved puzzle does not match its picture."};
  }
  return ResumableSave{std::move(*loaded), std::move(*decoded)};
}

}  // namespace

Result<ResumableSave> LoadResumableSave(PhotoSaveStore& store, int64_t id) {
  if (id) return TryLoad(store, id);
  std::string newestError;
  for (const PhotoSaveSummary& summary : store.List()) {
    auto save = TryLoad(store, summary.id);
    if (save) {
      if (!newestError.empty()) {
        Log::Warning("Photo puzzle: the newest save cannot be continued (" + newestError +
                     "); continuing the newest one that can");
      }
      return save;
    }
    // The list runs newest first, so the first failure kept is the newest save's.
    if (newestError.empty()) newestError = save.Error();
  }
  if (!newestError.empty()) return Failure{newestError};
  if (!store.setAside.empty()) {
    return Failure{"The saved puzzles were damaged and have been set aside; there is no puzzle to continue."};
  }
  return Failure{kNoPuzzleToContinue};
}

std::string ResumeStoreRefusal(const std::string& error) {
  return "The saved puzzles cannot be opened: " + error + ".";
}

std::string ThinPhotoRefusal(int pieces) {
  if (pieces >= kPhotoPieceCounts.back()) return "This photo is too long and thin to cut into a puzzle.";
  return "This photo is too long and thin to cut into " + std::to_string(pieces) + " pieces; choose more pieces.";
}

}  // namespace jig
