// SdlWindow: the game's SDL2 window with its OpenGL ES 3.0 context (stencil 8, depth 24).
// Create it with SdlWindow::Create(WindowOptions{...}); a failure comes back as an error text, never
// a crash. Off screen (SDL's "offscreen" driver) the same context draws into an EGL pbuffer of the
// requested size. SdlEventPump (sdl_event_pump.h) reads the window's events; this class only owns the
// window and context.
#pragma once
#include <memory>
#include <string>

#include "engine/core/math.h"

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

class SdlWindow;

struct WindowResult {
  std::unique_ptr<SdlWindow> window;
  std::string error;  // why there is no window (SDL_GetError text included)
  bool Ok() const { return window != nullptr; }
};

class SdlWindow {
  // Only Create makes windows: nobody else can name the token.
  struct Token {
    explicit Token() = default;
  };

 public:
  static WindowResult Create(const WindowOptions& options);
  explicit SdlWindow(Token) {}
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* Handle() const { return window; }
  void* GlContext() const { return context; }
  // Size in real pixels (larger than WindowSize on high-DPI screens).
  Vec2i DrawableSize() const;
  // Size in the window system's units.
  Vec2i WindowSize() const;
  // True when the window is SDL's offscreen pbuffer: nothing is presented, pixels stay readable.
  bool IsOffscreen() const { return offscreen; }
  // Bits of the default framebuffer's stencil (masks need 8).
  int StencilBits() const { return stencilBits; }
  // The video driver SDL chose ("x11", "wayland", "offscreen", ...).
  const std::string& VideoDriver() const { return videoDriver; }
  // "OpenGL ES 3.2 Mesa ..." and the renderer name, for the start-up log.
  const std::string& GlVersion() const { return glVersion; }
  const std::string& GlRenderer() const { return glRenderer; }

  void MakeCurrent() const;
  void SwapBuffers() const;

 private:
  SDL_Window* window = nullptr;
  void* context = nullptr;
  bool offscreen = false;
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
