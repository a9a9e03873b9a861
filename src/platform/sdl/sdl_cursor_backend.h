// SdlCursorBackend: the system pointer of an SDL window (SDL_CreateColorCursor), for Cursor. The app
// hands one to the world when it has a window: Cursor::Of(world).SetBackend(MakeSdlCursorBackend()).
// Off screen or on the dummy driver there is no pointer to draw, and SDL video is never touched
// unless it is initialised. It keeps the few cursors the game swaps between.
#pragma once
#include <memory>

#include "engine/input/cursor_backend.h"

namespace jig {

std::unique_ptr<CursorBackend> MakeSdlCursorBackend();

}  // namespace jig
