// FontBackend: what text rasterising needs from a font library: faces opened at a pixel size that
// measure UTF-8 runs and draw one line of glyphs. The engine lays text out (lines, wrapping,
// alignment) with these; the SDL_ttf backend lives in src/platform/sdl/. A FontLibrary without a
// backend draws nothing (every text is 0 x 0), for builds and tests that show no text.
#pragma once
#include <memory>
#include <string>

#include "engine/core/result.h"
#include "engine/render/texture.h"

namespace jig {

class FontFace {
 public:
  virtual ~FontFace() = default;
  // Pixel width of one line of text; 0 when it cannot be measured.
  virtual int Width(const std::string& utf8) = 0;
  // How many code points from the start fit in `width` pixels.
  virtual int FitCount(const std::string& utf8, int width) = 0;
  virtual int Height() const = 0;
  // Distance from one baseline to the next.
  virtual int LineSkip() const = 0;
  // One line in `ink` with coverage as straight alpha, row 0 at the top; a failure with the reason
  // when it cannot be drawn.
  virtual Result<Texture> RenderLine(const std::string& utf8, Rgba8 ink) = 0;
};

class FontBackend {
 public:
  virtual ~FontBackend() = default;
  virtual bool Available() const = 0;
  // A failure with the reason when the file cannot be opened at that size.
  virtual Result<std::unique_ptr<FontFace>> Open(const std::string& path, int pixelSize) = 0;
};

}  // namespace jig
