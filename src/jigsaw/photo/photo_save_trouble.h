// A save of the own-photo table that failed, told to the player: a toast (once per run, through
// Notices) in the language table's words, "disk full" told apart from any other write failure, so
// the player knows to free space. The table stays in memory and the next drop writes it again.
// The words come from whoever builds the scene (the language table sits above the own photo).
//   if (auto e = autosaver.TakeFailure()) ReportSaveTrouble(world, *e, folder, wordsFor);
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace jig {

class World;

// A row of the language table by its key, in the scene's language; `english` when it has none.
using WordsFor = std::function<std::string(std::string_view key, std::string_view english)>;

enum class SaveTrouble { DiskFull, CannotWrite };

inline constexpr const char* kSaveDiskFullText = "Progress is not being saved: the disk is full.";
inline constexpr const char* kSaveFailedText = "Progress is not being saved: the save file cannot be written.";

// From a store's error text (SQLite says "database or disk is full" for SQLITE_FULL) and the space
// left where it writes (a full disk can also surface as "disk I/O error", when a journal cannot be made).
SaveTrouble ClassifySaveError(std::string_view error, const std::filesystem::path& folder = {});
// The toast's text for it; the English text when `wordsFor` is empty.
std::string SaveTroubleText(SaveTrouble trouble, const WordsFor& wordsFor);
// Logs the error and posts the toast.
void ReportSaveTrouble(World& world, std::string_view error, const std::filesystem::path& folder,
                       const WordsFor& wordsFor);

}  // namespace jig
