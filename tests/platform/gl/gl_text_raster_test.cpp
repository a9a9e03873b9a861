// Text rasterisation with SDL2_ttf: sizes, alignment per line, wrapping, colour and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/render/text_raster.h"
#include "platform/sdl/sdl_font_backend.h"

namespace jig {
namespace {

// Tries the candidate paths in order and returns the first that exists on disk. An empty result
// means none of them does, and the tests then skip instead of failing.
std::string TestFont() {
  for (const char* path :
       {JIGSWAP_SOURCE_DIR "/assets/Fonts/Comfortaa-Bold.ttf", "/work/shared/assets/Fonts/Comfortaa-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
    if (std::filesystem::exists(path)) return path;
  }
  return {};
}

struct InkBox {
  int left = -1, right = -1, top = -1, bottom = -1;  // inclusive, -1 when no ink
  uint8_t maxAlpha = 0;
};

// Bounds of the pixels with visible ink in rows [rowBegin, rowEnd).
InkBox Ink(const Texture& t, int rowBegin = 0, int rowEnd = -1) {
  // A negative rowEnd stands for the full height, because a default argument cannot refer to t.
  if (rowEnd < 0) rowEnd = t.Height();
  InkBox box;
  for (int y = rowBegin; y < rowEnd; ++y) {
    for (int x = 0; x < t.Width(); ++x) {
      const uint8_t a = t.GetPixel(x, y).a;
      box.maxAlpha = std::max(box.maxAlpha, a);
      // Faint antialiased edges do not count towards the bounds, but maxAlpha has already taken
      // them in, so it is right even when no pixel reaches 128.
      if (a < 128) continue;
      // Each row starts again at x = 0, so left and right need a running minimum and maximum. Rows
      // only go up, so the first inked row is the top and the latest one the bottom.
      if (box.left < 0 || x < box.left) box.left = x;
      if (x > box.right) box.right = x;
      if (box.top < 0) box.top = y;
      box.bottom = y;
    }
  }
  return box;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own FontLibrary.
// Open font counts and remembered failures therefore do not leak from one test to the next.
class TextRasterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = TestFont();
    if (font.empty()) GTEST_SKIP() << "No test font installed";
    ASSERT_TRUE(fonts.Available());
  }
  TextStyle Style(int size = 32) const {
    TextStyle s;
    s.fontPath = font;
    s.pixelSize = size;
    return s;
  }
  std::string font;
  FontLibrary fonts{MakeSdlFontBackend()};
};

TEST_F(TextRasterTest, DrawsInkInTheStyleColourAndMatchesTheMeasure) {
  TextStyle style = Style();
  style.color = Color{1, 0.5f, 0, 1};
  const Texture t = RasterizeText(fonts, style, "Level 12");
  ASSERT_GT(t.Width(), 60);
  EXPECT_GT(t.Height(), 20);
  // Measuring must agree exactly with drawing, or a layout computed from the measure would not fit
  // the picture.
  EXPECT_EQ(MeasureText(fonts, style, "Level 12"), (Vec2i{t.Width(), t.Height()}));
  const InkBox box = Ink(t);
  ASSERT_GE(box.left, 0);
  EXPECT_EQ(box.maxAlpha, 255);
  // Every pixel carries the ink colour, also where it is clear (no dark fringes when filtered).
  for (const Rgba8& p : t.Pixels()) {
    ASSERT_EQ(p.r, 255);
    // 0.5 of 255 is 127.5, so either rounding, 127 or 128, is accepted.
    ASSERT_NEAR(p.g, 128, 1);
    ASSERT_EQ(p.b, 0);
  }
  // A bigger size gives a bigger picture.
  const Texture big = RasterizeText(fonts, Style(64), "Level 12");
  // Twice the pixel size should give about twice the width. Asking for more than 1.5 times leaves
  // room for rounding of the glyph widths.
  EXPECT_GT(big.Width(), t.Width() * 3 / 2);
  // Sizes 32 and 64 of one file count as two fonts, while measuring and drawing at 32 share one.
  EXPECT_EQ(fonts.OpenFontCount(), 2u);
}

TEST_F(TextRasterTest, TranslucentColourScalesCoverage) {
  TextStyle style = Style();
  style.color = Color{1, 1, 1, 0.5f};
  const InkBox box = Ink(RasterizeText(fonts, style, "Hi"));
  // Fully covered pixels have 255 x 0.5 = 127.5 as their alpha.
  EXPECT_NEAR(box.maxAlpha, 128, 1);
}

TEST_F(TextRasterTest, NonAsciiUtf8Renders) {
  // u8 literals are char8_t in C++20; SDL_ttf takes plain char.
  const char* polish = reinterpret_cast<const char*>(u8"Zażółć gęślą");
  const Texture t = RasterizeText(fonts, Style(), polish);
  EXPECT_GT(t.Width(), 100);
  EXPECT_GE(Ink(t).left, 0);
}

TEST_F(TextRasterTest, EachLineIsAlignedWithinTheWidest) {
  // The second line sets the texture width, so only the short first line has room to move.
  const char* text = "ii\nWWWWWW";
  for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
    SCOPED_TRACE(static_cast<int>(align));
    TextStyle style = Style();
    style.alignment = align;
    const Texture t = RasterizeText(fonts, style, text);
    // Two lines share the height, so the middle row separates them, with the first line in the
    // lower row numbers.
    const int half = t.Height() / 2;
    const InkBox shortLine = Ink(t, 0, half);
    const InkBox longLine = Ink(t, half, t.Height());
    ASSERT_GE(shortLine.left, 0);
    ASSERT_GE(longLine.left, 0);
    const int shortCentre = (shortLine.left + shortLine.right) / 2;
    switch (align) {
      case TextAlign::Left:
        EXPECT_LT(shortLine.right, t.Width() / 3);
        break;
      case TextAlign::Center:
        EXPECT_NEAR(shortCentre, t.Width() / 2, 4);
        break;
      case TextAlign::Right:
        EXPECT_GT(shortLine.left, t.Width() * 2 / 3);
        break;
    }
  }
}

TEST_F(TextRasterTest, WrapsBetweenWordsAndInsideTooLongWords) {
  const TextStyle plain = Style();
  const int oneLine = MeasureText(fonts, plain, "x").y;
  // The distance from one line to the next, measured instead of fixed so that the test holds for
  // whichever font was found.
  const int skip = MeasureText(fonts, plain, "x\nx").y - oneLine;
  ASSERT_GT(skip, oneLine / 2);
  const int wordWidth = MeasureText(fonts, plain, "puzzle").x;
  struct Case {
    const char* text;
    int wrapWidth;
    int lines;
  };
  // At 2.5 word widths two words and their space fit and the third moves down, giving 2 lines. At
  // one word width plus 2 pixels each word needs its own line. A wrap width of 0 turns wrapping
  // off.
  const Case cases[] = {
      {"puzzle puzzle puzzle", wordWidth * 2 + wordWidth / 2, 2},
      {"puzzle puzzle puzzle", wordWidth + 2, 3},
      {"puzzle", wordWidth + 2, 1},
      {"puzzlepuzzlepuzzle", wordWidth + 2, 3},  // one word, cut where it stops fitting
      {"a\n\nb", 0, 3},                          // an empty line keeps its place
      {"puzzle puzzle", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextStyle style = plain;
    style.wrapWidth = c.wrapWidth;
    const Texture t = RasterizeText(fonts, style, c.text);
    if (c.wrapWidth > 0) {
      EXPECT_LE(t.Width(), c.wrapWidth);
    }
    // The first line adds its full height and each later one adds a skip, so 3 lines are oneLine +
    // 2 * skip.
    EXPECT_EQ(t.Height(), oneLine + (c.lines - 1) * skip);
  }
}

TEST_F(TextRasterTest, LineSpacingMovesLaterLines) {
  TextStyle single = Style(), doubled = Style();
  doubled.lineSpacing = 2;
  const Vec2i a = MeasureText(fonts, single, "one\ntwo\nthree");
  const Vec2i b = MeasureText(fonts, doubled, "one\ntwo\nthree");
  const int oneLine = MeasureText(fonts, single, "one").y;
  EXPECT_EQ(a.x, b.x);
  EXPECT_GT(b.y - a.y, oneLine * 3 / 2);  // two extra line skips
  const Texture t = RasterizeText(fonts, doubled, "one\ntwo\nthree");
  EXPECT_EQ(t.Height(), b.y);
}

TEST_F(TextRasterTest, EmptyTextAndBadFontsGiveEmptyTextures) {
  LogCapture log;
  EXPECT_EQ(RasterizeText(fonts, Style(), "").Width(), 0);
  TextStyle missing = Style();
  missing.fontPath = "/no/such/font.ttf";
  const Texture t = RasterizeText(fonts, missing, "Play");
  EXPECT_EQ(t.Width(), 0);
  EXPECT_EQ(t.Height(), 0);
  EXPECT_TRUE(log.ContainsAny("/no/such/font.ttf"));
  // The failure is remembered: no second open attempt, no second error line.
  log.Clear();
  RasterizeText(fonts, missing, "Play");
  EXPECT_TRUE(log.Lines().empty());
  // Comes after the log check, so a message about the size could not upset it.
  TextStyle zero = Style(0);
  EXPECT_EQ(RasterizeText(fonts, zero, "Play").Width(), 0);
  EXPECT_EQ(MeasureText(fonts, missing, "Play"), (Vec2i{0, 0}));
}

TEST(FontLibraryTest, SeveralLibrariesCanLiveTogether) {
  const std::string font = TestFont();
  if (font.empty()) GTEST_SKIP() << "No test font installed";
  auto first = std::make_unique<FontLibrary>(MakeSdlFontBackend());
  {
    FontLibrary second(MakeSdlFontBackend());
    // Opening a font makes sure the second library is really in use before the scope destroys it.
    EXPECT_NE(second.Get(font, 20), nullptr);
  }
  // The second library's TTF_Quit must not have shut text rendering down for the first.
  TextStyle style;
  style.fontPath = font;
  style.pixelSize = 20;
  EXPECT_GT(RasterizeText(*first, style, "Still here").Width(), 0);
}

}  // namespace
}  // namespace jig
