// The desktop device: folders after the XDG variables with the home folder as fall-back, the locale's
// language, and the game's files looked for in the installed layout before the environment's folder.
#include "platform/desktop/desktop_device.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/log.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace jig {
namespace {
namespace fs = std::filesystem;

// One device, built before any variable changes, must answer differently in each block, so the
// folders have to be worked out from the environment on each call and not stored at construction.
TEST(DesktopDevice, FoldersFollowTheXdgVariablesThenTheHomeFolder) {
  DesktopDevice device(true);
  {
    ScopedEnv data("XDG_DATA_HOME", "/somewhere/data");
    ScopedEnv pictures("XDG_PICTURES_DIR", "/somewhere/pics");
    ScopedEnv config("XDG_CONFIG_HOME", "/somewhere/config");
    ScopedEnv cache("XDG_CACHE_HOME", "/somewhere/cache");
    // The data, config and cache folders get the game's own subfolder, while the pictures folder
    // is used exactly as given.
    EXPECT_EQ(device.DataFolder(), fs::path("/somewhere/data/jigswap"));
    EXPECT_EQ(device.ConfigFolder(), fs::path("/somewhere/config/jigswap"));
    EXPECT_EQ(device.CacheFolder(), fs::path("/somewhere/cache/jigswap"));
    EXPECT_EQ(device.PicturesFolder(), fs::path("/somewhere/pics"));
  }
  {
    ScopedEnv data("XDG_DATA_HOME", "");
    ScopedEnv pictures("XDG_PICTURES_DIR", nullptr);
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    ScopedEnv cache("XDG_CACHE_HOME", nullptr);
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(device.DataFolder(), fs::path("/home/player/.local/share/jigswap"));
    EXPECT_EQ(device.ConfigFolder(), fs::path("/home/player/.config/jigswap"));
    EXPECT_EQ(device.CacheFolder(), fs::path("/home/player/.cache/jigswap"));
    EXPECT_EQ(device.PicturesFolder(), fs::path("/home/player/Pictures"));
  }
  {
    // A German desktop names its folder in user-dirs.dirs.
    test::TempDir config;
    // The temporary stream closes at the end of this statement, so the line is on disk before the
    // device reads it. $HOME is written literally and must be expanded by the device from the HOME
    // set below.
    std::ofstream(config.File("user-dirs.dirs")) << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    ScopedEnv pictures("XDG_PICTURES_DIR", nullptr);
    ScopedEnv configHome("XDG_CONFIG_HOME", config.Path().c_str());
    ScopedEnv home("HOME", "/home/anna");
    EXPECT_EQ(device.PicturesFolder(), fs::path("/home/anna/Bilder"));
  }
  ScopedEnv home("HOME", nullptr);
  ScopedEnv data("XDG_DATA_HOME", nullptr);
  // Neither set: the account's home, never the folder the game was started in, and said so.
  LogCapture log;
  // The expected home is looked up by user id, so the test holds for whichever account runs it.
  const passwd* user = getpwuid(getuid());
  ASSERT_TRUE(user && user->pw_dir);
  // Asked for only once the log capture exists, since this call is what writes the message checked
  // below.
  const fs::path folder = device.DataFolder();
  EXPECT_EQ(folder, fs::path(user->pw_dir) / ".local/share/jigswap");
  EXPECT_TRUE(log.ContainsAny("HOME and XDG_DATA_HOME are not set: the data folder is " + folder.string()));
  EXPECT_TRUE(device.PicturesFolder().empty());
}

TEST(DesktopDevice, LanguageIsTheLocales) {
  // Both of these outrank LANG in the usual locale order, so they are unset to keep the tester's
  // own locale from deciding the result.
  ScopedEnv all("LC_ALL", nullptr);
  ScopedEnv messages("LC_MESSAGES", nullptr);
  ScopedEnv lang("LANG", "de_DE.UTF-8");
  {
    ScopedEnv list("LANGUAGE", nullptr);
    EXPECT_EQ(DesktopDevice().SystemLanguage(), Language::German);
  }
  // LANG still says German here, so Russian can only come from the first entry of this
  // colon-separated list.
  ScopedEnv list("LANGUAGE", "ru:en");  // the desktop's preferred languages come first
  EXPECT_EQ(DesktopDevice().SystemLanguage(), Language::Russian);
}

TEST(DesktopDevice, TheInstalledLayoutComesBeforeTheEnvironmentsFolder) {
  ScopedEnv assets("JIGSWAP_ASSETS_DIR", "/opt/jigswap-files");
  const DesktopDevice device;
  const std::vector<AssetsCandidate> candidates = device.AssetsFolderCandidates();
  // Stops the test on a wrong count, because the entries are indexed below.
  ASSERT_EQ(candidates.size(), 3u);
  EXPECT_FALSE(device.ProgramFolder().empty());
  // The share folder sits beside the program's folder: a program in /usr/bin looks in
  // /usr/share/jigswap.
  EXPECT_EQ(candidates[0].folder, device.ProgramFolder().parent_path() / "share" / "jigswap");
  EXPECT_FALSE(candidates[0].given);
  EXPECT_EQ(candidates[1].folder, fs::path("/opt/jigswap-files"));
  EXPECT_TRUE(candidates[1].given);
  EXPECT_FALSE(candidates[2].given) << "the source tree's folder comes last";
}

TEST(DesktopDevice, TheFirstFolderThatIsThereOrGivenHoldsTheFiles) {
  const fs::path here = fs::temp_directory_path();
  const fs::path missing = here / "jigswap-no-such-folder";
  EXPECT_EQ(FindAssetsFolder({{missing}, {here}}), here);
  // The second field is the given flag: with it set, the folder is returned even though it does
  // not exist and a usable one follows.
  EXPECT_EQ(FindAssetsFolder({{missing, true}, {here}}), missing) << "a given folder is not passed over";
  // With no existing folder and none marked as given, the result is empty and not the last
  // candidate tried.
  EXPECT_FALSE(FindAssetsFolder({{missing}}));
  EXPECT_FALSE(FindAssetsFolder({}));
}

}  // namespace
}  // namespace jig
