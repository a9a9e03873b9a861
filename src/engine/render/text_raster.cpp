/*
 * Breaks a string into lines, measures them with SDL_ttf and draws them into one texture.
 * MeasureText and RasterizeText both take their font from FontFor and their lines from LayOut, so
 * the measured size agrees with the drawn one. The FontLibrary owns the fonts and closes them in
 * its destructor, so a pointer from Get must not outlive it.
 */
#include "engine/render/text_raster.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/log.h"

namespace jig {

namespace {

// widths runs parallel to lines, and width is the largest of them. lineStep is the distance in
// pixels from the top of one line to the top of the next. A default Layout, with zero size, means
// there is nothing to draw.
struct Layout {
  std::vector<std::string> lines;
  std::vector<int> widths;
  int width = 0;
  int height = 0;
  int lineStep = 0;
};

int TextWidth(TTF_Font* font, const std::string& text) {
  if (text.empty()) return 0;
  int w = 0, h = 0;
  // Text that cannot be measured counts as zero wide, and RasterizeText skips such a line.
  return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : 0;
}

// Byte length of the first `count` code points of `s` (UTF-8 continuation bytes are 10xxxxxx).
size_t CodePointBytes(std::string_view s, int count) {
  size_t i = 0;
  for (int n = 0; n < count && i < s.size(); ++n) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

// Greedy word wrap of one paragraph; a word wider than the line is cut where it stops fitting.
void WrapParagraph(TTF_Font* font, std::string_view paragraph, int wrapWidth, std::vector<std::string>& out) {
  std::string current;
  size_t pos = 0;
  bool any = false;
  while (pos <= paragraph.size()) {
    const size_t space = paragraph.find(' ', pos);
    const std::string_view word =
        paragraph.substr(pos, space == std::string_view::npos ? std::string_view::npos : space - pos);
    // One past the end stops the loop; pos == size() must still run it once, for an empty
    // paragraph or one that ends in a space.
    pos = space == std::string_view::npos ? paragraph.size() + 1 : space + 1;
    // Repeated, leading and trailing spaces give empty words, so wrapping drops them; unwrapped
    // text keeps them.
    if (word.empty()) continue;
    any = true;
    std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
    if (TextWidth(font, candidate) <= wrapWidth) {
      current = std::move(candidate);
      continue;
    }
    if (!current.empty()) out.push_back(std::move(current));
    current = std::string(word);
    // If three characters fit, "abcdefgh" puts out "abc" and "def", and "gh" stays in current for
    // the next word to join. At least one character is cut each round, so the loop ends even when
    // wrapWidth is narrower than a glyph; a last character that is too wide is kept whole.
    while (TextWidth(font, current) > wrapWidth) {
      int extent = 0, count = 0;
      TTF_MeasureUTF8(font, current.c_str(), wrapWidth, &extent, &count);
      const size_t cut = CodePointBytes(current, std::max(count, 1));
      if (cut >= current.size()) break;
      out.push_back(current.substr(0, cut));
      current.erase(0, cut);
    }
  }
  if (any) {
    out.push_back(std::move(current));
  } else {
    out.emplace_back();  // an empty paragraph still takes a line
  }
}

// Null when the style cannot be drawn (logged by the library or here).
TTF_Font* FontFor(FontLibrary& fonts, const TextStyle& style) {
  if (style.pixelSize <= 0) {
    Log::Error("Text size must be positive (font " + style.fontPath + ")");
    return nullptr;
  }
  return fonts.Get(style.fontPath, style.pixelSize);
}

Layout LayOut(TTF_Font* font, const TextStyle& style, std::string_view utf8) {
  Layout layout;
  if (utf8.empty()) return layout;
  size_t pos = 0;
  // Text that ends in '\n' gets a blank last line, because pos == size() runs the loop once more:
  // "a\n" gives "a" and "".
  while (pos <= utf8.size()) {
    const size_t nl = utf8.find('\n', pos);
    std::string_view paragraph = utf8.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? utf8.size() + 1 : nl + 1;
    // Text with "\r\n" line ends would otherwise carry the '\r' into the line and its width.
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    if (style.wrapWidth > 0) {
      WrapParagraph(font, paragraph, style.wrapWidth, layout.lines);
    } else {
      layout.lines.emplace_back(paragraph);
    }
  }
  for (const std::string& line : layout.lines) {
    layout.widths.push_back(TextWidth(font, line));
    layout.width = std::max(layout.width, layout.widths.back());
  }
  const int fontHeight = TTF_FontHeight(font);
  // A negative spacing is held at 0, so no line is placed above the texture's top row.
  layout.lineStep = std::max(0, static_cast<int>(std::lround(TTF_FontLineSkip(font) * style.lineSpacing)));
  // The last line takes the font's full height instead of a step: height 40, step 44 and 3 lines
  // give 40 + 88 = 128. Non-empty text yields at least one line, so size() - 1 cannot wrap around.
  layout.height = fontHeight + layout.lineStep * static_cast<int>(layout.lines.size() - 1);
  if (layout.width <= 0) layout = {};  // only blank lines: nothing to see
  return layout;
}

}  // namespace

FontLibrary::FontLibrary() {
  // TTF_Init counts its callers, so several libraries (or tests) can live side by side.
  ttfReady = TTF_Init() == 0;
  if (!ttfReady) Log::Error(std::string("Text rendering is unavailable: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
  // The fonts must be closed before TTF_Quit, which may shut the library down.
  for (auto& [key, font] : fonts) {
    if (font) TTF_CloseFont(font);
  }
  if (ttfReady) TTF_Quit();
}

TTF_Font* FontLibrary::Get(const std::string& path, int pixelSize) {
  if (!ttfReady) return nullptr;
  const auto key = std::make_pair(path, pixelSize);
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) Log::Error("Could not open font " + path + ": " + TTF_GetError());
  fonts.emplace(key, font);
  return font;
}

size_t FontLibrary::OpenFontCount() const {
  return static_cast<size_t>(std::count_if(fonts.begin(), fonts.end(), [](const auto& f) { return f.second; }));
}

Vec2i MeasureText(FontLibrary& fonts, const TextStyle& style, std::string_view utf8) {
  if (utf8.empty()) return {};
  TTF_Font* font = FontFor(fonts, style);
  if (!font) return {};
  const Layout layout = LayOut(font, style, utf8);
  return {layout.width, layout.height};
}

Texture RasterizeText(FontLibrary& fonts, const TextStyle& style, std::string_view utf8) {
  if (utf8.empty()) return {};
  TTF_Font* font = FontFor(fonts, style);
  if (!font) return {};
  const Layout layout = LayOut(font, style, utf8);
  if (layout.width <= 0 || layout.height <= 0) return {};

  // Adding 0.5 before the cast rounds to the nearest step: 0.5 * 255 + 0.5 = 128.
  const Rgba8 ink{static_cast<uint8_t>(std::clamp(style.color.r, 0.0f, 1.0f) * 255 + 0.5f),
                  static_cast<uint8_t>(std::clamp(style.color.g, 0.0f, 1.0f) * 255 + 0.5f),
                  static_cast<uint8_t>(std::clamp(style.color.b, 0.0f, 1.0f) * 255 + 0.5f), 255};
  const float alpha = std::clamp(style.color.a, 0.0f, 1.0f);
  // Transparent pixels carry the ink colour too, so filtering at glyph edges does not darken them.
  Texture texture(layout.width, layout.height, Rgba8{ink.r, ink.g, ink.b, 0});
  texture.name = "Text";
  const SDL_Color fg{ink.r, ink.g, ink.b, 255};

  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const std::string& line = layout.lines[i];
    if (line.empty() || layout.widths[i] <= 0) continue;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.c_str(), fg);
    if (!rendered) {
      Log::Error(std::string("Could not draw text: ") + TTF_GetError());
      continue;
    }
    // RGBA32 means bytes in r, g, b, a order on every platform, which the src[px * 4 + n] reads
    // below rely on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) continue;

    int x = 0;
    if (style.alignment == TextAlign::Center) x = (layout.width - layout.widths[i]) / 2;
    if (style.alignment == TextAlign::Right) x = layout.width - layout.widths[i];
    const int top = static_cast<int>(i) * layout.lineStep;
    // The rendered surface can differ from the measured size, so the copy is clipped to stay
    // inside the texture.
    const int w = std::min(rgba->w, layout.width - x);
    const int h = std::min(rgba->h, layout.height - top);
    SDL_LockSurface(rgba);
    for (int y = 0; y < h; ++y) {
      // Rows are stepped by pitch, since SDL may pad them beyond w * 4 bytes.
      const auto* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
      for (int px = 0; px < w; ++px) {
        // The glyphs are drawn opaque, so the style's alpha is applied here, to the coverage.
        const uint8_t a = static_cast<uint8_t>(src[px * 4 + 3] * alpha + 0.5f);
        if (a == 0) continue;
        // With a line spacing below 1 lines overlap; keep the stronger coverage.
        Rgba8& dst = texture.Pixels()[static_cast<size_t>(top + y) * layout.width + x + px];
        if (a > dst.a) dst = {src[px * 4 + 0], src[px * 4 + 1], src[px * 4 + 2], a};
      }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
  }
  return texture;
}

}  // namespace jig
