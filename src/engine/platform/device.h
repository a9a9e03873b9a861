// Device: what the game asks of the system it runs on, besides the screen and its events: where the
// player's data and pictures live, the system's language, whether the network can be reached, where
// the program and its files are, and a message box for errors nobody reads on a console.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/reachability.h"
#include "engine/io/system_language.h"

namespace jig {

// A place the game's files may be. A given one (named by the player, say in the environment) is used
// even when it does not hold them, so that a mistake is reported rather than quietly passed over.
struct AssetsCandidate {
  std::filesystem::path folder;
  bool given = false;
};

class Device {
 public:
  virtual ~Device() = default;

  // The default home of the player's progress and saves.
  virtual std::filesystem::path DataFolder() const = 0;
  // The default home of the player's settings.
  virtual std::filesystem::path ConfigFolder() const = 0;
  // The default home of what can be made again (thumbnails).
  virtual std::filesystem::path CacheFolder() const = 0;
  // The player's own pictures (empty when the system has none).
  virtual std::filesystem::path PicturesFolder() const = 0;
  // The system's language (a setting may override it; see SystemLanguage).
  virtual Language SystemLanguage() const = 0;
  // Whether and how the network can be reached right now.
  virtual NetworkReachability DetectReachability() const = 0;
  // The folder of the running program (empty when the system cannot tell).
  virtual std::filesystem::path ProgramFolder() const = 0;
  // Where the game's files may be, most preferred first; the first that holds them is used.
  virtual std::vector<AssetsCandidate> AssetsFolderCandidates() const = 0;
  // Tells the player something went wrong where a console is not seen; nothing where no display is.
  virtual void ShowErrorMessage(const std::string& title, const std::string& message) = 0;
  // True when the system itself knows another game holds the player's data (a second browser tab),
  // where a lock in the data folder cannot tell; the game then runs read-only.
  virtual bool DataFolderInUseElsewhere() const { return false; }
};

// The first candidate that is given or exists; nullopt when there is none.
std::optional<std::filesystem::path> FindAssetsFolder(const std::vector<AssetsCandidate>& candidates);

}  // namespace jig
