// The browser's key names as the desktop's: the game's shortcuts and the driver's `key` speak SDL's
// names, so a key pressed in the page must arrive under the same one; typed text is told apart.
#include "engine/input/browser_key_name.h"

#include <gtest/gtest.h>

namespace jig {
namespace {

TEST(BrowserKeyName, NamesKeysAsTheDesktopDoes) {
  struct Case {
    const char* browser;
    const char* game;
  };
  const Case cases[] = {
      {"Enter", "Return"}, {"ArrowLeft", "Left"}, {"ArrowDown", "Down"}, {" ", "Space"},
      {"Escape", "Escape"}, {"Backspace", "Backspace"}, {"Tab", "Tab"}, {"F5", "F5"},
      {"F12", "F12"}, {"z", "Z"}, {"Z", "Z"}, {"7", "7"},
      {",", ","}, {"Shift", ""}, {"Control", ""}, {"Dead", ""},
      {"AudioVolumeUp", ""}, {"é", ""}, {"", ""}, {"Fn", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyNameOfBrowserKey(c.browser), c.game) << '"' << c.browser << '"';
}

TEST(BrowserKeyName, TellsTypedCharactersFromNamedKeys) {
  for (const char* typed : {"a", "Z", " ", "é", "ß", "中", "😀"}) EXPECT_TRUE(IsTypedCharacter(typed)) << typed;
  for (const char* named : {"", "Enter", "Dead", "Shift", "ArrowLeft", "ab"}) {
    EXPECT_FALSE(IsTypedCharacter(named)) << named;
  }
}

}  // namespace
}  // namespace jig
