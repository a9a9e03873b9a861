/*
 * Opens fonts through SDL_ttf and renders single lines of text into engine textures. The backend
 * starts the library and gives out faces, each owning one open font; measuring and rendering go
 * through the face. Destroy faces before the last backend, whose TTF_Quit shuts down the library
 * they use.
 */
#include "platform/sdl/sdl_font_backend.h"

#include <SDL_ttf.h>

#include <string>

#include "engine/core/log.h"

namespace jig {
namespace {

class TtfFace final : public FontFace {
 public:
  explicit TtfFace(TTF_Font* font) : font(font) {}
  ~TtfFace() override { TTF_CloseFont(font); }
  TtfFace(const TtfFace&) = delete;
  TtfFace& operator=(const TtfFace&) = delete;

  int Width(const std::string& utf8) override {
    int w = 0, h = 0;
    // Text that cannot be measured counts as 0 wide.
    return TTF_SizeUTF8(font, utf8.c_str(), &w, &h) == 0 ? w : 0;
  }
  // Counts the characters, not bytes, that fit into width pixels from the start of the text.
  int FitCount(const std::string& utf8, int width) override {
    int extent = 0, count = 0;
    return TTF_MeasureUTF8(font, utf8.c_str(), width, &extent, &count) == 0 ? count : 0;
  }
  int Height() const override { return TTF_FontHeight(font); }
  int LineSkip() const override { return TTF_FontLineSkip(font); }

  Result<Texture> RenderLine(const std::string& utf8, Rgba8 ink) override {
    // The ink's own alpha is ignored: text is rendered opaque, and the surface's alpha holds the
    // smoothed glyph edges.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{ink.r, ink.g, ink.b, 255});
    if (!rendered) return Failure{TTF_GetError()};
    // Gives the bytes the order R, G, B, A that the copy below relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return Failure{SDL_GetError()};
    Texture line(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
      // Rows are stepped by pitch, since SDL may pad them beyond w * 4 bytes.
      const auto* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
      for (int x = 0; x < rgba->w; ++x) {
        line.SetPixel(x, y, {src[x * 4 + 0], src[x * 4 + 1], src[x * 4 + 2], src[x * 4 + 3]});
      }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return line;
  }

 private:
  TTF_Font* font;
};

class SdlFontBackend final : public FontBackend {
 public:
  SdlFontBackend() : ready(TTF_Init() == 0) {
    if (!ready) Log::Error(std::string("Text rendering is unavailable: ") + TTF_GetError());
  }
  ~SdlFontBackend() override {
    // Balances only a TTF_Init that succeeded, because SDL_ttf counts its users.
    if (ready) TTF_Quit();
  }
  SdlFontBackend(const SdlFontBackend&) = delete;
  SdlFontBackend& operator=(const SdlFontBackend&) = delete;

  bool Available() const override { return ready; }
  Result<std::unique_ptr<FontFace>> Open(const std::string& path, int pixelSize) override {
    if (!ready) return Failure{"text rendering is unavailable"};
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) return Failure{TTF_GetError()};
    return std::unique_ptr<FontFace>(std::make_unique<TtfFace>(font));
  }

 private:
  bool ready;
};

}  // namespace

std::unique_ptr<FontBackend> MakeSdlFontBackend() { return std::make_unique<SdlFontBackend>(); }

}  // namespace jig
