// Text layout over a font backend, without SDL: a monospaced fake face (every code point 10 px wide)
// makes line breaks, wrapping and alignment exact; a library without a backend draws nothing and
// says nothing; a face that cannot be opened or cannot draw a line is reported, never fatal.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/text_raster.h"

namespace jig {
namespace {

constexpr int kAdvance = 10, kHeight = 12, kSkip = 15;

int CodePoints(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// Bytes the faces were asked to measure, as a real face walks every byte it is given.
size_t measuredBytes = 0;

class MonoFace final : public FontFace {
 public:
  explicit MonoFace(std::set<std::string> refused) : refused(std::move(refused)) {}
  int Width(const std::string& s) override {
    measuredBytes += s.size();
    return CodePoints(s) * kAdvance;
  }
  int FitCount(const std::string& s, int width) override {
    measuredBytes += s.size();
    return std::min(CodePoints(s), width / kAdvance);
  }
  int Height() const override { return kHeight; }
  int LineSkip() const override { return kSkip; }
  Result<Texture> RenderLine(const std::string& s, Rgba8 ink) override {
    if (refused.count(s)) return Failure{"no glyphs for " + s};
    ink.a = 255;
    return Texture(Width(s), kHeight, ink);  // a solid block per line: its place is what is tested
  }

 private:
  std::set<std::string> refused;
};

class MonoBackend final : public FontBackend {
 public:
  explicit MonoBackend(int* opens, std::set<std::string> refused = {}) : opens(opens), refused(std::move(refused)) {}
  bool Available() const override { return true; }
  Result<std::unique_ptr<FontFace>> Open(const std::string& path, int) override {
    ++*opens;
    if (path == "missing.ttf") return Failure{"no such file"};
    return std::unique_ptr<FontFace>(std::make_unique<MonoFace>(refused));
  }

 private:
  int* opens;
  std::set<std::string> refused;
};

TextStyle Style(int wrap = 0, TextAlign align = TextAlign::Left) {
  TextStyle s;
  s.fontPath = "mono.ttf";
  s.pixelSize = 20;
  s.wrapWidth = wrap;
  s.alignment = align;
  return s;
}

// The x range of opaque pixels on row y, as [first, last] (or {-1, -1}).
std::pair<int, int> InkRow(const Texture& t, int y) {
  int first = -1, last = -1;
  for (int x = 0; x < t.Width(); ++x) {
    if (t.GetPixel(x, y).a == 0) continue;
    if (first < 0) first = x;
    last = x;
  }
  return {first, last};
}

TEST(TextLayout, WithoutABackendNothingIsDrawnAndNothingIsSaid) {
  LogCapture log;
  FontLibrary fonts;
  EXPECT_FALSE(fonts.Available());
  EXPECT_EQ(RasterizeText(fonts, Style(), "Play").Width(), 0);
  EXPECT_EQ(MeasureText(fonts, Style(), "Play"), (Vec2i{0, 0}));
  EXPECT_TRUE(log.Lines().empty());
}

TEST(TextLayout, LinesWrapAndAlignByTheFaceMetrics) {
  int opens = 0;
  FontLibrary fonts(std::make_unique<MonoBackend>(&opens));
  struct Case {
    const char* text;
    int wrap;
    TextAlign align;
    Vec2i size;
    std::vector<std::pair<int, int>> rows;  // ink of each line's first row
  };
  const Case cases[] = {
      {"aa bb cc", 0, TextAlign::Left, {80, kHeight}, {{0, 79}}},
      {"aa bb cc", 50, TextAlign::Left, {50, kHeight + kSkip}, {{0, 49}, {0, 19}}},
      {"aa bb cc", 50, TextAlign::Center, {50, kHeight + kSkip}, {{0, 49}, {15, 34}}},
      {"aa bb cc", 50, TextAlign::Right, {50, kHeight + kSkip}, {{0, 49}, {30, 49}}},
      {"abcdefgh", 30, TextAlign::Left, {30, kHeight + 2 * kSkip}, {{0, 29}, {0, 29}, {0, 19}}},
      {"one\nthree", 0, TextAlign::Right, {50, kHeight + kSkip}, {{20, 49}, {0, 49}}},
      {"\u00e9t\u00e9 ok", 30, TextAlign::Left, {30, kHeight + kSkip}, {{0, 29}, {0, 19}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TextStyle style = Style(c.wrap, c.align);
    EXPECT_EQ(MeasureText(fonts, style, c.text), c.size);
    const Texture t = RasterizeText(fonts, style, c.text);
    ASSERT_EQ((Vec2i{t.Width(), t.Height()}), c.size);
    for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(InkRow(t, static_cast<int>(i) * kSkip), c.rows[i]) << i;
  }
  EXPECT_EQ(opens, 1);  // one face per file and size, kept
}

TEST(TextLayout, ALongUnbreakableWordCostsInProportionToItsLength) {
  int opens = 0;
  FontLibrary fonts(std::make_unique<MonoBackend>(&opens));
  const TextStyle style = Style(200);  // 20 code points a line
  for (const size_t length : {size_t{2000}, size_t{20000}}) {
    SCOPED_TRACE(length);
    // A word of two-byte letters after a short one, so the cut must respect code points.
    std::string text = "go ";
    for (size_t i = 0; i < length; ++i) text += "\u00e9";
    measuredBytes = 0;
    const Vec2i size = MeasureText(fonts, style, text);
    EXPECT_LT(measuredBytes, 12 * text.size());
    const int lines = std::min(static_cast<int>(1 + (length + 19) / 20), (kMaxTextHeight - kHeight) / kSkip + 1);
    EXPECT_EQ(size, (Vec2i{200, kHeight + kSkip * (lines - 1)}));
  }
  // A megabyte-long word stops at the tallest texture a label can have, and quickly.
  measuredBytes = 0;
  const std::string huge(1 << 20, 'w');
  const Vec2i size = MeasureText(fonts, style, huge);
  EXPECT_LE(size.y, kMaxTextHeight);
  EXPECT_GT(size.y, kMaxTextHeight - kSkip);
  EXPECT_LT(measuredBytes, 2 * huge.size());
}

TEST(TextLayout, FaultsAreReportedAndTheRestIsDrawn) {
  LogCapture log;
  int opens = 0;
  FontLibrary fonts(std::make_unique<MonoBackend>(&opens, std::set<std::string>{"bad"}));
  TextStyle missing = Style();
  missing.fontPath = "missing.ttf";
  EXPECT_EQ(RasterizeText(fonts, missing, "Play").Width(), 0);
  EXPECT_EQ(RasterizeText(fonts, missing, "Again").Width(), 0);
  EXPECT_EQ(opens, 1);  // a failure is remembered, not retried every frame
  EXPECT_TRUE(log.ContainsAny("Could not open font missing.ttf: no such file"));

  const Texture t = RasterizeText(fonts, Style(), "bad\nok");
  ASSERT_EQ(t.Height(), kHeight + kSkip);
  EXPECT_EQ(InkRow(t, 0), (std::pair<int, int>{-1, -1}));
  EXPECT_EQ(InkRow(t, kSkip), (std::pair<int, int>{0, 19}));
  EXPECT_TRUE(log.ContainsAny("Could not draw text: no glyphs for bad"));
}

}  // namespace
}  // namespace jig
