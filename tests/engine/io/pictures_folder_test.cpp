/*
 * Checks how the pictures folder and the path of the user-dirs file are derived from environment
 * variables and from the text of a user-dirs file. Both tests are tables whose rows build a fake
 * environment through PicturesEnvironment, so the variables of the real process play no part. The
 * user-dirs content is handed over as a string, and the tests create no file or folder themselves.
 */
#include "engine/io/pictures_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace jig {
namespace {
namespace fs = std::filesystem;

// A missing name gives nullptr, as getenv does, while a variable set to empty text gives a pointer
// to "". The map is moved into the closure because the returned pointers point into its strings.
EnvironmentLookup PicturesEnvironment(std::map<std::string, std::string> values) {
  return [values = std::move(values)](const char* name) -> const char* {
    const auto it = values.find(name);
    return it == values.end() ? nullptr : it->second.c_str();
  };
}

TEST(IoPicturesFolder, VariableThenUserDirsThenHomePictures) {
  const std::string german = "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                             "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  // The variable beats the entry in the text, which beats HOME plus Pictures. With
  // HOME=/home/anna, "$HOME/Bilder" becomes /home/anna/Bilder. "$HOMEWORK/x" must not be read as
  // $HOME followed by "WORK/x", so it ends at /h/Pictures.
  const struct {
    std::map<std::string, std::string> environment;
    std::string userDirs;
    fs::path expected;
  } cases[] = {
      {{{"HOME", "/home/anna"}, {"XDG_PICTURES_DIR", "/data/pics"}}, german, "/data/pics"},
      {{{"HOME", "/home/anna"}}, german, "/home/anna/Bilder"},
      {{{"HOME", "/home/ivan"}}, "XDG_PICTURES_DIR=\"$HOME/Изображения\"", "/home/ivan/Изображения"},
      {{{"HOME", "/home/ivan"}}, "  XDG_PICTURES_DIR = \"/mnt/photos\"  \r\n", "/mnt/photos"},
      {{{"HOME", "/h"}}, "XDG_PICTURES_DIR=\"$HOME/One\"\nXDG_PICTURES_DIR=\"$HOME/Two\"\n", "/h/Two"},  // last wins
      {{{"HOME", "/h"}}, "#XDG_PICTURES_DIR=\"$HOME/Commented\"\n", "/h/Pictures"},
      {{{"HOME", "/h"}}, "XDG_PICTURES_DIRS=\"$HOME/Other\"\n", "/h/Pictures"},
      {{{"HOME", "/h"}}, "XDG_PICTURES_DIR=\"relative/path\"\n", "/h/Pictures"},
      {{{"HOME", "/h"}}, "XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", "/h/Pictures"},
      {{{"HOME", "/h"}}, "XDG_PICTURES_DIR=\"$HOME/\"\n", "/h/Pictures"},  // disabled on the desktop
      {{{"HOME", "/h"}}, "XDG_PICTURES_DIR=\"$HOME/Unclosed\n", "/h/Pictures"},
      {{{"HOME", "/h"}}, "", "/h/Pictures"},
      {{{"HOME", "/h"}, {"XDG_PICTURES_DIR", ""}}, german, "/h/Bilder"},
      {{}, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", ""},  // no home: nothing to expand, no fallback
      {{}, "XDG_PICTURES_DIR=\"/srv/pics\"\n", "/srv/pics"},
  };
  for (const auto& c : cases) {
    // The user-dirs text labels a failure, since most rows differ only there.
    EXPECT_EQ(ResolvePicturesFolder(PicturesEnvironment(c.environment), c.userDirs), c.expected) << c.userDirs;
  }
}

TEST(IoPicturesFolder, UserDirsFileFollowsTheConfigHome) {
  const struct {
    std::map<std::string, std::string> environment;
    fs::path expected;
  } cases[] = {
      {{{"HOME", "/home/anna"}}, "/home/anna/.config/user-dirs.dirs"},
      {{{"HOME", "/home/anna"}, {"XDG_CONFIG_HOME", "/etc/anna"}}, "/etc/anna/user-dirs.dirs"},
      {{{"HOME", "/home/anna"}, {"XDG_CONFIG_HOME", "relative"}}, "/home/anna/.config/user-dirs.dirs"},
      {{{"HOME", "/home/anna"}, {"XDG_CONFIG_HOME", ""}}, "/home/anna/.config/user-dirs.dirs"},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(UserDirsFile(PicturesEnvironment(c.environment)), c.expected) << c.expected;
}

}  // namespace
}  // namespace jig
