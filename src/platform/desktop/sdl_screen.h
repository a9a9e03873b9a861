// SdlScreen: the desktop's Screen, an SDL2 window with its OpenGL ES 3.0 context (stencil 8, depth 24).
// Create it with SdlScreen::Create(WindowOptions{...}); a failure comes back as an error text, never
// a crash. Off screen (SDL's "offscreen" driver) the same context draws into an EGL pbuffer of the
// requested size. SdlEventSource (sdl_event_source.h) reads the window's events; this class only owns
// the window and context.
#pragma once
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/platform/screen.h"

struct SDL_Window;

namespace jig {

struct WindowOptions {
  int width = 540;  // portrait by default; the interface is laid out for 1080 x 1920
  int height = 960;
  std::string title = "Jigswap";
  bool resizable = true;
  bool highDpi = true;
  bool vsync = true;
  bool offscreen = false;  // force SDL's offscreen video driver (no display needed)
};

class SdlScreen;

struct WindowResult {
  std::unique_ptr<SdlScreen> window;
  std::string error;  // why there is no window (SDL_GetError text included)
  bool Ok() const { return window != nullptr; }
};

class SdlScreen final : public Screen {
  // Only Create makes windows: nobody else can name the token.
  struct Token {
    explicit Token() = default;
  };

 public:
  static WindowResult Create(const WindowOptions& options);
  explicit SdlScreen(Token) {}
  ~SdlScreen() override;
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;

  SDL_Window* Handle() const { return window; }
  void* GlContext() const { return context; }
  // Screen
  Vec2i DrawableSize() const override;
  Vec2i WindowSize() const override;
  // True when the window is SDL's offscreen pbuffer.
  bool IsOffscreen() const override { return offscreen; }
  int StencilBits() const override { return stencilBits; }
  // Only where the swap interval was accepted and the renderer is a real GPU: Mesa's software
  // renderer accepts an interval of 1 and then swaps at once.
  bool PresentWaitsForDisplay() const override { return vsyncPaces; }
  int RefreshRate() const override;
  std::string Description() const override;
  void MakeCurrent() override;
  void Present() override;

  // The video driver SDL chose ("x11", "wayland", "offscreen", ...).
  const std::string& VideoDriver() const { return videoDriver; }
  // "OpenGL ES 3.2 Mesa ..." and the renderer name, for the start-up log.
  const std::string& GlVersion() const { return glVersion; }
  const std::string& GlRenderer() const { return glRenderer; }


 private:
  SDL_Window* window = nullptr;
  void* context = nullptr;
  bool offscreen = false;
  bool vsyncPaces = false;
  int stencilBits = 0;
  std::string videoDriver;
  std::string glVersion;
  std::string glRenderer;
};

// True when a real display can be opened: a video driver other than offscreen/dummy is requested
// (SDL_VIDEODRIVER) or, with none requested, DISPLAY or WAYLAND_DISPLAY is set.
bool HasDisplay();
// The same decision from given values (null = unset), so it can be checked without touching the
// environment. `videoDriver` may be a comma-separated list, as SDL accepts.
bool HasDisplayFor(const char* videoDriver, const char* x11Display, const char* waylandDisplay);

}  // namespace jig
