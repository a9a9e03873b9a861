// WebScreen: the browser's Screen, a WebGL 2 context (GL ES 3) on the page's canvas. The canvas fills
// the page; its drawing buffer follows the CSS size times devicePixelRatio, re-read on every resize
// the event source reports (Resize()), so text stays sharp on phones and after a rotation. Where the
// GPU cannot keep up at that size (a software renderer), LowerResolution() draws fewer pixels, down
// to one per CSS pixel. The browser shows what was drawn when the frame's callback returns: Present()
// has nothing to do.
#pragma once
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/result.h"
#include "engine/platform/screen.h"

namespace jig {

class WebScreen final : public Screen {
 public:
  static constexpr const char* kCanvas = "#canvas";

  static Result<std::unique_ptr<WebScreen>> Create();
  ~WebScreen() override;
  WebScreen(const WebScreen&) = delete;
  WebScreen& operator=(const WebScreen&) = delete;

  // Sizes the drawing buffer to the canvas's CSS size × devicePixelRatio (× the resolution scale);
  // true when it changed.
  bool Resize();
  // Draws a fifth fewer pixels in each direction, not below one per CSS pixel; false when already there.
  bool LowerResolution();
  // The screen of the page's game (null before it opens).
  static WebScreen* Active();

  Vec2i DrawableSize() const override { return drawable; }
  Vec2i WindowSize() const override { return css; }
  bool IsOffscreen() const override { return false; }
  int StencilBits() const override { return 8; }
  // requestAnimationFrame paces the loop to the display.
  bool PresentWaitsForDisplay() const override { return true; }
  int RefreshRate() const override { return 60; }
  std::string Description() const override { return description; }
  void MakeCurrent() override;
  void Present() override {}

 private:
  WebScreen() = default;

  int context = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  double resolutionScale = 1;  // of devicePixelRatio
  Vec2i drawable{1, 1};
  Vec2i css{1, 1};
  std::string description;
};

}  // namespace jig
