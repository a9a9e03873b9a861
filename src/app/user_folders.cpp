/*
 * Chooses a run's three locations in layers. An explicit data directory puts them all under it;
 * otherwise the device's folders apply, unless settings or thumbnails already lie in the data
 * folder. The settings option comes last and so overrides either choice.
 */
#include "app/user_folders.h"

#include "engine/platform/device.h"

namespace jig {
namespace fs = std::filesystem;
namespace {

constexpr const char* kSettingsFile = "settings.json";
constexpr const char* kThumbnailsFolder = "photo_thumbnails";

// `legacy` when it exists (an older version wrote it there), else `placed`.
fs::path KeepWhereItIs(const fs::path& legacy, const fs::path& placed) {
  std::error_code ec;
  // The error_code overload does not throw: a check that fails counts as not existing, and
  // `placed` is used.
  return fs::exists(legacy, ec) ? legacy : placed;
}

}  // namespace

UserFolders ResolveUserFolders(const Device& device, const std::string& dataDirOption,
                               const std::string& settingsOption) {
  UserFolders folders;
  if (!dataDirOption.empty()) {
    folders.data = dataDirOption;
    folders.settingsFile = folders.data / kSettingsFile;
    folders.thumbnails = folders.data / kThumbnailsFolder;
  } else {
    folders.data = device.DataFolder();
    folders.settingsFile = KeepWhereItIs(folders.data / kSettingsFile, device.ConfigFolder() / kSettingsFile);
    folders.thumbnails = KeepWhereItIs(folders.data / kThumbnailsFolder, device.CacheFolder() / kThumbnailsFolder);
  }
  if (!settingsOption.empty()) folders.settingsFile = settingsOption;
  return folders;
}

}  // namespace jig
