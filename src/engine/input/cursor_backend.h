// CursorBackend: the system pointer of a real screen, for Cursor. The SDL one lives in
// src/platform/sdl/; without a backend (headless, off screen, tests) Cursor draws the image itself.
// Cursor::SetBackend hands one to a world; it lives as long as the world's Cursor.
#pragma once
#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace jig {

class CursorBackend {
 public:
  virtual ~CursorBackend() = default;
  // There is a system pointer on a screen to draw (not off screen, not headless).
  virtual bool SystemCursorsAvailable() const = 0;
  // Makes `image` the system pointer with its hot spot (pixels from the top-left corner); false when
  // it cannot, and the interface draws it instead.
  virtual bool ShowImage(const TexturePtr& image, Vec2 hotSpot) = 0;
  // Back to the system's own arrow.
  virtual void ShowDefault() = 0;
  // Hides the system pointer while the interface draws ours.
  virtual void HideSystemPointer() = 0;
};

}  // namespace jig
