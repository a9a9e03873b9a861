// UserFolders: where this run keeps the player's files. By default the XDG places the device names:
// progress and saves in its data folder, settings in its config folder, thumbnails in its cache
// folder. A data folder an older version filled (settings.json and photo_thumbnails/ beside the
// progress) keeps being used where it is, so nothing is left behind. `--data-dir DIR` keeps its
// meaning: everything in DIR, as before; `--settings FILE` names the settings file.
#pragma once
#include <filesystem>
#include <string>

namespace jig {

class Device;

struct UserFolders {
  std::filesystem::path data;
  std::filesystem::path settingsFile;
  std::filesystem::path thumbnails;
};

UserFolders ResolveUserFolders(const Device& device, const std::string& dataDirOption,
                               const std::string& settingsOption);

}  // namespace jig
