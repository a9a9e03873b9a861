// SdlFontBackend: the font backend over SDL2_ttf (FreeType), for FontLibrary and every Text label.
// Make it with MakeSdlFontBackend() and hand it to a FontLibrary; when SDL_ttf cannot start it logs
// one error and reports itself unavailable, so text is drawn empty instead of crashing. SDL_ttf counts
// its users, so several backends (or tests) can live side by side.
#pragma once
#include <memory>

#include "engine/render/font_backend.h"

namespace jig {

std::unique_ptr<FontBackend> MakeSdlFontBackend();

}  // namespace jig
