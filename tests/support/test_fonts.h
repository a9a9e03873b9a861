// SharedTestFonts(): one font library over SDL_ttf for a whole test binary, as the app gives its
// world one. Fixtures hand it to their world (EngineContext::Of(world).fonts = &SharedTestFonts()),
// so labels lay out and draw with the game's real font metrics.
#pragma once
#include "engine/render/text_raster.h"
#include "platform/sdl/sdl_font_backend.h"

namespace jig::test {

inline FontLibrary& SharedTestFonts() {
  static FontLibrary fonts(MakeSdlFontBackend());
  return fonts;
}

}  // namespace jig::test
