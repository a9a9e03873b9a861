// RenderBackend: executes a frame's DrawList. Two implementations: the GL ES 3 backend
// (window or off screen) and the null backend (headless: keeps the last list, draws nothing).
// Screen size is in real pixels; the engine scales the interface from 1080 x 1920 to it.
#pragma once
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture.h"

namespace jig {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual const char* Name() const = 0;
  // Pixel size of the surface drawn to.
  virtual Vec2i ScreenSize() const = 0;
  virtual void Execute(const DrawList& list) = 0;
  // Presents the frame (swap buffers); off screen and headless it does nothing.
  virtual void Present() {}
  // Reads the last executed frame back; an empty texture when the backend cannot (null backend).
  virtual Texture ReadPixels() { return {}; }
  virtual bool CanReadPixels() const { return false; }
  // Reads the last executed frame into `bottomUp` (resized to fit, row 0 the bottom one, as GL gives
  // it) and its size into `size`; false when the backend cannot. Video capture uses this and leaves
  // the flip to its encoder thread; a buffer of the right size is reused without reallocating.
  virtual bool ReadPixelsBottomUp(std::vector<Rgba8>& bottomUp, Vec2i& size) {
    (void)bottomUp;
    (void)size;
    return false;
  }
};

}  // namespace jig
