// Every text of the shipped language table can be drawn with the game's font: a character the font
// lacks would show as an empty box in that language, and nothing else would notice.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace jig::test {
namespace {

// The code points of UTF-8 text, through SDL's own converter.
std::set<uint32_t> CodePoints(const std::string& text) {
  std::set<uint32_t> points;
  // Host order on the little-endian machines the game builds for; a malformed byte fails the whole text.
  Uint32* ucs4 = reinterpret_cast<Uint32*>(SDL_iconv_string("UTF-32LE", "UTF-8", text.c_str(), text.size() + 1));
  if (!ucs4) return points;
  for (const Uint32* c = ucs4; *c; ++c) points.insert(*c);
  SDL_free(ucs4);
  return points;
}

TEST(LanguageTableFont, TheGameFontHasEveryCharacterOfEveryLanguage) {
  std::ifstream in(std::string(JIGSWAP_SOURCE_DIR) + "/assets/Text/languages.txt", std::ios::binary);
  ASSERT_TRUE(in) << "the language table is missing";
  const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::set<uint32_t> points = CodePoints(table);
  ASSERT_GT(points.size(), 100u) << "the table holds too few characters to be the real one";

  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  TTF_Font* font = TTF_OpenFont((std::string(JIGSWAP_SOURCE_DIR) + "/assets/Fonts/Comfortaa-Bold.ttf").c_str(), 32);
  ASSERT_NE(font, nullptr) << TTF_GetError();
  std::string missing;
  for (uint32_t cp : points) {
    if (cp < 0x20) continue;  // tabs and line ends separate cells and rows
    if (TTF_GlyphIsProvided32(font, cp)) continue;
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X ", static_cast<unsigned>(cp));
    missing += name;
  }
  TTF_CloseFont(font);
  TTF_Quit();
  EXPECT_TRUE(missing.empty()) << "the font lacks " << missing;
}

}  // namespace
}  // namespace jig::test
