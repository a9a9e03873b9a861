// Where the player's files go: the XDG places of a fresh install, a data folder filled by an older
// version kept where it is, --data-dir holding everything as it always did, --settings naming the file.
#include "app/user_folders.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/headless/headless_device.h"
#include "support/temp_dir.h"

namespace jig {
namespace {
namespace fs = std::filesystem;

TEST(UserFolders, EachKindOfFileGoesToItsPlace) {
  struct Case {
    const char* name;
    bool oldSettings;    // settings.json in the data folder, as older versions kept it
    bool oldThumbnails;  // photo_thumbnails/ in the data folder
    std::string dataDirOption;
    std::string settingsOption;
    const char* data;
    const char* settings;
    const char* thumbnails;
  };
  const Case cases[] = {
      {"fresh", false, false, "", "", "data", "config/settings.json", "cache/photo_thumbnails"},
      {"older settings stay", true, false, "", "", "data", "data/settings.json", "cache/photo_thumbnails"},
      {"older thumbnails stay", false, true, "", "", "data", "config/settings.json", "data/photo_thumbnails"},
      {"--data-dir holds all", false, false, "own", "", "own", "own/settings.json", "own/photo_thumbnails"},
      {"--settings names the file", true, false, "", "mine.json", "data", "mine.json", "cache/photo_thumbnails"},
      {"--data-dir and --settings", false, false, "own", "mine.json", "own", "mine.json", "own/photo_thumbnails"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const fs::path root = dir.Path();
    HeadlessDeviceFacts facts;
    facts.dataFolder = root / "data";
    facts.configFolder = root / "config";
    facts.cacheFolder = root / "cache";
    const HeadlessDevice device(facts);
    fs::create_directories(root / "data");
    if (c.oldSettings) std::ofstream(root / "data" / "settings.json") << "{}";
    if (c.oldThumbnails) fs::create_directories(root / "data" / "photo_thumbnails");
    const auto option = [&](const std::string& o) { return o.empty() ? o : (root / o).string(); };
    const UserFolders folders = ResolveUserFolders(device, option(c.dataDirOption), option(c.settingsOption));
    EXPECT_EQ(folders.data, root / c.data);
    EXPECT_EQ(folders.settingsFile, root / c.settings);
    EXPECT_EQ(folders.thumbnails, root / c.thumbnails);
  }
}

}  // namespace
}  // namespace jig
