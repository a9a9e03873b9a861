/*
 * Decodes UTF-8 into code points, measures them and draws one line of them into a texture. The
 * backend parses a font file on its first opening and keeps it by path; the faces opened from it
 * at different sizes share those bytes and add just their own scale and line metrics. Measuring
 * and drawing move a float pen by the same scaled advance plus kerning, so a drawn line is as wide
 * as its measured width, with one pixel as the least.
 */
#include "platform/web/web_font_backend.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace jig {
namespace {

// The next code point of UTF-8 text from `at` (moved past it); U+FFFD for a broken sequence.
uint32_t NextCodePoint(const std::string& text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  // The lead byte's high bits give the length: 0xxxxxxx is 1, 110xxxxx 2, 1110xxxx 3 and 11110xxx
  // 4; a stray continuation byte gives 0.
  const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  // A broken sequence moves `at` by one byte, not by its length, so decoding resumes at the very
  // next byte and the loop in CodePoints still advances.
  if (length == 0 || at + length > text.size()) {
    ++at;
    return 0xFFFD;
  }
  // The mask drops the length bits. Ä is C3 84: C3 & 1F is 3, then (3 << 6) | 4 gives C4. A single
  // byte is taken whole, as 0x7F >> 1 would cut bit 6.
  uint32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      ++at;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(at + i) & 0x3F);
  }
  at += length;
  return cp;
}

std::vector<uint32_t> CodePoints(const std::string& text) {
  std::vector<uint32_t> out;
  for (size_t at = 0; at < text.size();) out.push_back(NextCodePoint(text, at));
  return out;
}

// One file's bytes, shared by every size opened from it (stb reads them in place).
struct FontFile {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
};

class StbFace final : public FontFace {
 public:
  StbFace(std::shared_ptr<const FontFile> f, int pixelSize) : file(std::move(f)) {
    const stbtt_fontinfo& info = file->info;
    scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    int ascentUnits = 0, descentUnits = 0, gapUnits = 0;
    stbtt_GetFontVMetrics(&info, &ascentUnits, &descentUnits, &gapUnits);
    // Rounding up takes the negative descent towards zero: 14.2 and -3.6 become 15 and -3, a
    // height of 18.
    ascent = static_cast<int>(std::ceil(ascentUnits * scale));
    descent = static_cast<int>(std::ceil(descentUnits * scale));  // negative: below the baseline
    lineSkip = static_cast<int>(std::ceil((ascentUnits - descentUnits + gapUnits) * scale));
  }

  int Width(const std::string& utf8) override {
    const std::vector<uint32_t> cps = CodePoints(utf8);
    return static_cast<int>(std::ceil(AdvanceTo(cps, cps.size())));
  }

  // Counts code points, not bytes. The sum is rounded up before the comparison, so 50.2 does not
  // fit in 50; a first glyph that is too wide gives 0.
  int FitCount(const std::string& utf8, int width) override {
    const std::vector<uint32_t> cps = CodePoints(utf8);
    float x = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
      x += Advance(cps, i);
      if (std::ceil(x) > width) return static_cast<int>(i);
    }
    return static_cast<int>(cps.size());
  }

  int Height() const override { return ascent - descent; }
  int LineSkip() const override { return lineSkip; }

  Result<Texture> RenderLine(const std::string& utf8, Rgba8 ink) override {
    const std::vector<uint32_t> cps = CodePoints(utf8);
    const stbtt_fontinfo& info = file->info;
    struct Placed {
      int index, left, top, width, height;
      float shift;
    };
    // Where each glyph goes; marks above the ascent (the dots of a capital Ä) and below the descent
    // make the line taller there, as SDL_ttf makes it, instead of being cut off.
    std::vector<Placed> glyphs;
    int top = 0, bottom = Height();
    float x = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
      const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cps[i]));
      // The pen's fraction goes to the box and to the bitmap alike; with different shifts the
      // bitmap might not match its box.
      const float shift = x - std::floor(x);
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      stbtt_GetGlyphBitmapBoxSubpixel(&info, index, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
      if (x1 > x0 && y1 > y0) {
        glyphs.push_back({index, static_cast<int>(std::floor(x)) + x0, ascent + y0, x1 - x0, y1 - y0, shift});
        // y0 is measured from the baseline and is negative above it: with ascent 15 and y0 -17,
        // top becomes -2, the line gains two rows, and g.top - top puts the glyph in row 0.
        top = std::min(top, ascent + y0);
        bottom = std::max(bottom, ascent + y1);
      }
      x += Advance(cps, i);
    }
    const int width = std::max(1, static_cast<int>(std::ceil(x)));
    const int height = std::max(1, bottom - top);
    std::vector<unsigned char> coverage(static_cast<size_t>(width) * height, 0);
    std::vector<unsigned char> bitmap;
    for (const Placed& g : glyphs) {
      bitmap.assign(static_cast<size_t>(g.width) * g.height, 0);
      stbtt_MakeGlyphBitmapSubpixel(&info, bitmap.data(), g.width, g.height, g.width, scale, scale, g.shift, 0, g.index);
      for (int gy = 0; gy < g.height; ++gy) {
        const int py = g.top - top + gy;
        for (int gx = 0; gx < g.width; ++gx) {
          const int px = g.left + gx;
          // A glyph may reach left of the pen's start or past the last advance, so columns are
          // clipped; rows need no test because top and bottom enclose each glyph.
          if (px < 0 || px >= width) continue;
          unsigned char& c = coverage[static_cast<size_t>(py) * width + px];
          // Neighbours may overlap after kerning; their coverage adds up and stops at 255 instead
          // of wrapping (200 + 100 gives 255).
          c = static_cast<unsigned char>(std::min(255, c + bitmap[static_cast<size_t>(gy) * g.width + gx]));
        }
      }
    }
    Texture line(width, height);
    for (int y = 0; y < height; ++y) {
      for (int px = 0; px < width; ++px) {
        line.SetPixel(px, y, {ink.r, ink.g, ink.b, coverage[static_cast<size_t>(y) * width + px]});
      }
    }
    return line;
  }

 private:
  // The pen's move after code point i, kerning against the next one included.
  float Advance(const std::vector<uint32_t>& cps, size_t i) const {
    const stbtt_fontinfo& info = file->info;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, static_cast<int>(cps[i]), &advance, &bearing);
    float move = advance * scale;
    if (i + 1 < cps.size()) {
      move += stbtt_GetCodepointKernAdvance(&info, static_cast<int>(cps[i]), static_cast<int>(cps[i + 1])) * scale;
    }
    return move;
  }
  float AdvanceTo(const std::vector<uint32_t>& cps, size_t count) const {
    float x = 0;
    for (size_t i = 0; i < count; ++i) x += Advance(cps, i);
    return x;
  }

  std::shared_ptr<const FontFile> file;
  float scale = 1;
  int ascent = 0, descent = 0, lineSkip = 0;
};

class StbFontBackend final : public FontBackend {
 public:
  bool Available() const override { return true; }

  Result<std::unique_ptr<FontFace>> Open(const std::string& path, int pixelSize) override {
    if (pixelSize <= 0) return Failure{"a font size must be positive"};
    auto file = Load(path);
    if (!file) return Failure{file.Error()};
    return std::unique_ptr<FontFace>(std::make_unique<StbFace>(*file, pixelSize));
  }

 private:
  Result<std::shared_ptr<const FontFile>> Load(const std::string& path) {
    if (auto known = files.find(path); known != files.end()) return known->second;
    std::ifstream in(path, std::ios::binary);
    if (!in) return Failure{"the font " + path + " cannot be read"};
    auto file = std::make_shared<FontFile>();
    // info keeps a pointer into these bytes, so they are filled before stbtt_InitFont and must not
    // change afterwards; the const handle given out keeps to that.
    file->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(file->bytes.data(), 0);
    if (file->bytes.empty() || offset < 0 || !stbtt_InitFont(&file->info, file->bytes.data(), offset)) {
      return Failure{path + " is not a TrueType font"};
    }
    // Only a parsed font is remembered, so a path that failed is read again at the next Open.
    files.emplace(path, file);
    return std::shared_ptr<const FontFile>(file);
  }

  std::map<std::string, std::shared_ptr<const FontFile>> files;
};

}  // namespace

std::unique_ptr<FontBackend> MakeWebFontBackend() { return std::make_unique<StbFontBackend>(); }

}  // namespace jig
