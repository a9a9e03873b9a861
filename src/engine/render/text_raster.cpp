#include "engine/render/text_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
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

int TextWidth(FontFace* font, const std::string& text) { return text.empty() ? 0 : font->Width(text); }

int CodePointCount(std::string_view s) {
  int n = 0;
  for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// Byte length of the first `count` code points of `s` (UTF-8 continuation bytes are 10xxxxxx), and
// in `taken` how many code points that is (fewer when `s` runs out).
size_t CodePointBytes(std::string_view s, int count, int* taken = nullptr) {
  size_t i = 0;
  int n = 0;
  for (; n < count && i < s.size(); ++n) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  if (taken) *taken = n;
  return i;
}

// Cuts a word into lines no wider than the wrap width (the last, partial one is left in `rest`).
// Each cut measures a window of the word that doubles until it overflows the line, never the whole
// remaining word, so a very long word costs time in proportion to its length.
void CutWord(FontFace* font, std::string_view word, int wrapWidth, size_t maxLines, std::vector<std::string>& out,
             std::string& rest) {
  constexpr int kFirstWindow = 32;  // code points
  size_t pos = 0;
  while (pos < word.size() && out.size() < maxLines) {
    const std::string_view left = word.substr(pos);
    for (int window = kFirstWindow;; window *= 2) {
      int codePoints = 0;
      const size_t bytes = CodePointBytes(left, window, &codePoints);
      const std::string chunk(left.substr(0, bytes));
      const int fit = font->FitCount(chunk, wrapWidth);
      if (fit >= codePoints) {
        if (bytes < left.size()) continue;  // all of it fits: look further
        rest.assign(left);
        return;
      }
      const size_t cut = CodePointBytes(left, std::max(fit, 1));
      out.emplace_back(left.substr(0, cut));
      pos += cut;
      break;
    }
  }
  rest.clear();
}

bool IsSeparator(char c) { return c == '_' || c == '-' || c == '.' || c == '/'; }

// A word that must not be cut: whole on its line when it fits, else broken only after its
// separators, as many pieces a line as fit (a piece wider than the line stays whole). Each line
// measured is at most a line and a piece long, so the cost follows the word's length.
void KeepWord(FontFace* font, std::string_view word, int wrapWidth, size_t maxLines, std::vector<std::string>& out,
              std::string& rest) {
  rest.clear();
  if (font->FitCount(std::string(word), wrapWidth) >= CodePointCount(word)) {
    rest.assign(word);
    return;
  }
  size_t from = 0;
  while (from < word.size() && out.size() < maxLines) {
    size_t end = from;
    while (end < word.size() && !IsSeparator(word[end])) ++end;
    if (end < word.size()) ++end;  // the separator stays at the end of its piece
    const std::string_view piece = word.substr(from, end - from);
    if (!rest.empty()) {
      const std::string candidate = rest + std::string(piece);
      if (font->FitCount(candidate, wrapWidth) < CodePointCount(candidate)) out.push_back(std::exchange(rest, {}));
    }
    rest += piece;
    from = end;
  }
}

// Greedy word wrap of one paragraph; a word wider than the line is cut where it stops fitting, or
// broken at its separators when `breakInsideWords` is off. Stops at `maxLines`, the most a text
// texture can hold.
void WrapParagraph(FontFace* font, std::string_view paragraph, int wrapWidth, bool breakInsideWords, size_t maxLines,
                   std::vector<std::string>& out) {
  std::string current;
  size_t pos = 0;
  bool any = false;
  while (pos <= paragraph.size() && out.size() < maxLines) {
    const size_t space = paragraph.find(' ', pos);
    const std::string_view word =
        paragraph.substr(pos, space == std::string_view::npos ? std::string_view::npos : space - pos);
    pos = space == std::string_view::npos ? paragraph.size() + 1 : space + 1;
    if (word.empty()) continue;
    any = true;
    if (!current.empty()) {
      // The line so far is at most a line wide: measure it with the word only when that is short too.
      std::string candidate = current + " " + std::string(word);
      if (font->FitCount(candidate, wrapWidth) >= CodePointCount(candidate)) {
        current = std::move(candidate);
        continue;
      }
      out.push_back(std::move(current));
    }
    if (breakInsideWords) {
      CutWord(font, word, wrapWidth, maxLines, out, current);
    } else {
      KeepWord(font, word, wrapWidth, maxLines, out, current);
    }
  }
  if (out.size() >= maxLines) return;
  if (any) {
    out.push_back(std::move(current));
  } else {
    out.emplace_back();  // an empty paragraph still takes a line
  }
}

// Null when the style cannot be drawn (logged by the library or here).
FontFace* FontFor(FontLibrary& fonts, const TextStyle& style) {
  if (style.pixelSize <= 0) {
    Log::Error("Text size must be positive (font " + style.fontPath + ")");
    return nullptr;
  }
  return fonts.Get(style.fontPath, style.pixelSize);
}

Layout LayOut(FontFace* font, const TextStyle& style, std::string_view utf8) {
  Layout layout;
  if (utf8.empty()) return layout;
  const int fontHeight = font->Height();
  layout.lineStep = std::max(0, static_cast<int>(std::lround(font->LineSkip() * style.lineSpacing)));
  // Lines past the tallest texture a label can have are never seen: neither wrapped nor drawn.
  const size_t maxLines =
      layout.lineStep > 0 ? static_cast<size_t>(std::max(1, (kMaxTextHeight - fontHeight) / layout.lineStep + 1))
                          : size_t{1} << 20;
  size_t pos = 0;
  while (pos <= utf8.size() && layout.lines.size() < maxLines) {
    const size_t nl = utf8.find('\n', pos);
    std::string_view paragraph = utf8.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? utf8.size() + 1 : nl + 1;
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    if (style.wrapWidth > 0) {
      WrapParagraph(font, paragraph, style.wrapWidth, style.breakInsideWords, maxLines, layout.lines);
    } else {
      layout.lines.emplace_back(paragraph);
    }
  }
  for (const std::string& line : layout.lines) {
    layout.widths.push_back(TextWidth(font, line));
    layout.width = std::max(layout.width, layout.widths.back());
  }
  layout.height = fontHeight + layout.lineStep * static_cast<int>(layout.lines.size() - 1);
  if (layout.width <= 0) layout = {};  // only blank lines: nothing to see
  return layout;
}

}  // namespace

FontLibrary::FontLibrary() = default;
FontLibrary::FontLibrary(std::unique_ptr<FontBackend> b) : backend(std::move(b)) {}

FontLibrary::~FontLibrary() {
  fonts.clear();  // the faces go before the backend that opened them
}

FontFace* FontLibrary::Get(const std::string& path, int pixelSize) {
  if (!Available()) return nullptr;
  const auto key = std::make_pair(path, pixelSize);
  if (auto it = fonts.find(key); it != fonts.end()) return it->second.get();
  auto face = backend->Open(path, pixelSize);
  if (!face) Log::Error("Could not open font " + path + ": " + face.Error());
  return fonts.emplace(key, std::move(face).ValueOr(nullptr)).first->second.get();
}

size_t FontLibrary::OpenFontCount() const {
  return static_cast<size_t>(
      std::count_if(fonts.begin(), fonts.end(), [](const auto& f) { return f.second != nullptr; }));
}

Vec2i MeasureText(FontLibrary& fonts, const TextStyle& style, std::string_view utf8) {
  if (utf8.empty()) return {};
  FontFace* font = FontFor(fonts, style);
  if (!font) return {};
  const Layout layout = LayOut(font, style, utf8);
  return {layout.width, layout.height};
}

Texture RasterizeText(FontLibrary& fonts, const TextStyle& style, std::string_view utf8,
                      std::vector<std::string>* lines) {
  if (lines) lines->clear();
  if (utf8.empty()) return {};
  FontFace* font = FontFor(fonts, style);
  if (!font) return {};
  const Layout layout = LayOut(font, style, utf8);
  if (lines) *lines = layout.lines;
  if (layout.width <= 0 || layout.height <= 0) return {};

  const Rgba8 ink{static_cast<uint8_t>(std::clamp(style.color.r, 0.0f, 1.0f) * 255 + 0.5f),
                  static_cast<uint8_t>(std::clamp(style.color.g, 0.0f, 1.0f) * 255 + 0.5f),
                  static_cast<uint8_t>(std::clamp(style.color.b, 0.0f, 1.0f) * 255 + 0.5f), 255};
  const float alpha = std::clamp(style.color.a, 0.0f, 1.0f);
  // Transparent pixels carry the ink colour too, so filtering at glyph edges does not darken them.
  Texture texture(layout.width, layout.height, Rgba8{ink.r, ink.g, ink.b, 0});
  texture.name = "Text";

  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const std::string& line = layout.lines[i];
    if (line.empty() || layout.widths[i] <= 0) continue;
    const Result<Texture> drawn = font->RenderLine(line, ink);
    if (!drawn || drawn->Width() <= 0 || drawn->Height() <= 0) {
      Log::Error("Could not draw text: " + drawn.Error());
      continue;
    }
    const Texture& rendered = *drawn;
    int x = 0;
    if (style.alignment == TextAlign::Center) x = (layout.width - layout.widths[i]) / 2;
    if (style.alignment == TextAlign::Right) x = layout.width - layout.widths[i];
    const int top = static_cast<int>(i) * layout.lineStep;
    const int w = std::min(rendered.Width(), layout.width - x);
    const int h = std::min(rendered.Height(), layout.height - top);
    for (int y = 0; y < h; ++y) {
      for (int px = 0; px < w; ++px) {
        const Rgba8 src = rendered.GetPixel(px, y);
        const uint8_t a = static_cast<uint8_t>(src.a * alpha + 0.5f);
        if (a == 0) continue;
        // With a line spacing below 1 lines overlap; keep the stronger coverage.
        Rgba8& dst = texture.Pixels()[static_cast<size_t>(top + y) * layout.width + x + px];
        if (a > dst.a) dst = {src.r, src.g, src.b, a};
      }
    }
  }
  return texture;
}

}  // namespace jig
