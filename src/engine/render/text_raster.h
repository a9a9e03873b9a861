// Text rasterisation: turns a UTF-8 string into an RGBA8 Texture, for labels and titles. Keep one
// FontLibrary for the game over a font backend (SDL_ttf in the app; it opens each font file once per
// pixel size) and call RasterizeText(fonts, style, text) when a label's text or style changes; cache
// the texture per label. Failures (missing font, bad size) are logged and give an empty texture.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/font_backend.h"
#include "engine/render/texture.h"

namespace jig {

// The tallest text texture made; lines below it are left out (a label never shows more).
constexpr int kMaxTextHeight = 8192;

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  std::string fontPath;
  int pixelSize = 32;
  Color color = Color::White();
  TextAlign alignment = TextAlign::Left;  // of each line within the widest line
  int wrapWidth = 0;                      // pixels; 0 breaks lines only at '\n'
  float lineSpacing = 1.0f;               // multiple of the font's line skip
  // A word wider than the line: cut where it stops fitting, or (false) broken only after a
  // separator ("_", "-", ".", "/") and otherwise left whole, wider than the line.
  bool breakInsideWords = true;
};

class FontLibrary {
 public:
  FontLibrary();  // no backend: draws nothing
  explicit FontLibrary(std::unique_ptr<FontBackend> backend);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The font at that pixel size, opened on first use; null when it cannot be opened (logged once).
  FontFace* Get(const std::string& path, int pixelSize);
  bool Available() const { return backend && backend->Available(); }
  size_t OpenFontCount() const;

 private:
  std::unique_ptr<FontBackend> backend;
  std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> fonts;  // null entries remember failures
};

// The text drawn in style.color (straight alpha), row 0 at the top. Lines are broken at '\n' and,
// with a wrap width, between words (inside a word only when the word alone is too wide and the style
// allows it); the cost
// grows with the text's length, however long its words. At most kMaxTextHeight pixels tall.
// Empty text or a font that cannot be opened gives a 0 x 0 texture.
// `lines`, when given, receives the lines as drawn.
Texture RasterizeText(FontLibrary& fonts, const TextStyle& style, std::string_view utf8,
                      std::vector<std::string>* lines = nullptr);

// The size RasterizeText would produce, without drawing.
Vec2i MeasureText(FontLibrary& fonts, const TextStyle& style, std::string_view utf8);

}  // namespace jig
