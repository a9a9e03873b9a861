// The browser's FontBackend: TrueType faces rasterised by stb_truetype (no FreeType on the web), sized
// and placed as the desktop's SDL_ttf places them: the pixel size is the em, a line is ascent plus
// descent high with its baseline at the ascent, the line skip is the font's own.
#pragma once
#include <memory>

#include "engine/render/font_backend.h"

namespace jig {

std::unique_ptr<FontBackend> MakeWebFontBackend();

}  // namespace jig
