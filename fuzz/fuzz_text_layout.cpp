// Fuzz target: laying out and drawing any string at any wrap width and alignment, over a face whose
// glyph widths vary with the byte (wide, narrow, zero), as a real font's do. Sizes stay within the
// tallest texture and the widest line, and the time taken grows with the text, not its square.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/render/text_raster.h"

namespace {

int Advance(unsigned char c) { return (c & 0xC0) == 0x80 ? 0 : 1 + (c % 23); }

class VaryingFace final : public jig::FontFace {
 public:
  int Width(const std::string& s) override {
    int w = 0;
    for (const unsigned char c : s) w += Advance(c);
    return w;
  }
  int FitCount(const std::string& s, int width) override {
    int w = 0, n = 0;
    for (const unsigned char c : s) {
      if ((c & 0xC0) == 0x80) continue;
      const int cw = Advance(c);
      if (w + cw > width) break;
      w += cw;
      ++n;
    }
    return n;
  }
  int Height() const override { return 9; }
  int LineSkip() const override { return 11; }
  jig::Result<jig::Texture> RenderLine(const std::string& s, jig::Rgba8 ink) override {
    ink.a = 255;
    return jig::Texture(std::max(1, std::min(Width(s), 4096)), 9, ink);
  }
};

class VaryingBackend final : public jig::FontBackend {
 public:
  bool Available() const override { return true; }
  jig::Result<std::unique_ptr<jig::FontFace>> Open(const std::string&, int) override {
    return std::unique_ptr<jig::FontFace>(std::make_unique<VaryingFace>());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static jig::FontLibrary fonts(std::make_unique<VaryingBackend>());
  if (size < 3) return 0;
  jig::TextStyle style;
  style.fontPath = "varying.ttf";
  style.pixelSize = 20;
  style.wrapWidth = (data[0] << 8 | data[1]) % 2048;
  style.alignment = static_cast<jig::TextAlign>(data[2] % 3);
  style.lineSpacing = 0.5f + (data[2] % 7) * 0.25f;
  const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);
  const jig::Vec2i measured = jig::MeasureText(fonts, style, text);
  if (measured.x < 0 || measured.y < 0 || measured.y > jig::kMaxTextHeight) std::abort();
  if (style.wrapWidth > 0 && measured.x > std::max(style.wrapWidth, 23)) std::abort();
  if (static_cast<int64_t>(measured.x) * measured.y <= (int64_t{1} << 18)) {  // drawing is per pixel: keep it small
    const jig::Texture t = jig::RasterizeText(fonts, style, text);
    if (t.Width() != measured.x || t.Height() != measured.y) std::abort();
  }
  return 0;
}
