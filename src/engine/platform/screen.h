// Screen: where frames go, a desktop window or a browser canvas, with its current GL context.
// The GL backend draws into DrawableSize() pixels and calls Present() after each frame; the size is
// read every frame, so a resize needs no call of its own (the EventSource reports it to wake the loop).
#pragma once
#include <string>

#include "engine/core/math.h"

namespace jig {

class Screen {
 public:
  virtual ~Screen() = default;

  // What the GL context draws into, in real pixels (larger than WindowSize on high-DPI screens).
  virtual Vec2i DrawableSize() const = 0;
  // The size in the window system's units, the units pointer positions arrive in.
  virtual Vec2i WindowSize() const = 0;
  // True when nothing is shown (an off-screen buffer): Present() shows nothing, pixels stay readable.
  virtual bool IsOffscreen() const = 0;
  // Bits of the default framebuffer's stencil (sprite masks need 8).
  virtual int StencilBits() const = 0;
  // True when Present() waits for the display's refresh; when false the caller paces itself.
  virtual bool PresentWaitsForDisplay() const = 0;
  // The display's refresh rate in hertz (60 when the system does not say).
  virtual int RefreshRate() const = 0;
  // One line for the start-up log: driver, GL version and renderer.
  virtual std::string Description() const = 0;

  virtual void MakeCurrent() = 0;
  virtual void Present() = 0;
};

}  // namespace jig
