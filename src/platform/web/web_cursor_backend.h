// The browser's CursorBackend: the canvas's CSS cursor. Images are drawn by the interface itself
// (ShowImage declines), so the system pointer is hidden while it does.
#pragma once
#include <memory>

#include "engine/input/cursor_backend.h"

namespace jig {

std::unique_ptr<CursorBackend> MakeWebCursorBackend();

}  // namespace jig
