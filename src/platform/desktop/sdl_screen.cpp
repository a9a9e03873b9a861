/*
 * Makes an SDL window with an OpenGL ES 3.0 context and tells from the environment whether a
 * display can be expected. Create works in a fixed order: video subsystem, context attributes,
 * window, context, version check, swap interval. Each step relies on the ones before it, and the
 * first failure returns an error text. The half-built object's destructor then undoes the finished
 * steps. The driver name read after start-up settles whether the window is off screen, which later
 * turns off both the swap interval and Present.
 */
#include "platform/desktop/sdl_screen.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cctype>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"

namespace jig {

namespace {

// An empty variable counts as unset, so DISPLAY="" does not pass for a display.
bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
  // char can hold.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The result points into the caller's characters and must not outlive them.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Call this straight after the failing SDL call: SDL keeps a single error text per thread, and a
// later failure replaces it.
std::string SdlError(std::string_view what) {
  std::string text(what);
  const char* sdl = SDL_GetError();
  if (IsSet(sdl)) {
    text += ": ";
    text += sdl;
  }
  return text;
}

// glGetString gives null on an error, and building a std::string from null is undefined, so null
// becomes an empty text.
const char* GlString(GLenum name) {
  const GLubyte* s = glGetString(name);
  return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

// With "Wayland, x11" and only DISPLAY set, the first entry is lowered to "wayland" and passed
// over, then " x11" is trimmed and answers true. With "offscreen" alone the answer is false even
// when DISPLAY is set, because a requested driver rules out the fallback to the two display
// variables.
bool HasDisplayFor(const char* videoDriver, const char* x11Display, const char* waylandDisplay) {
  const bool x11 = IsSet(x11Display);
  const bool wayland = IsSet(waylandDisplay);
  if (!IsSet(videoDriver)) return x11 || wayland;
  // SDL tries each listed driver in turn; one that can open is enough.
  std::string_view list(videoDriver);
  while (!list.empty()) {
    const size_t comma = list.find(',');
    const std::string name = Lower(Trim(list.substr(0, comma)));
    // Without a comma the rest becomes empty and the loop ends after this entry.
    list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    if (name.empty() || name == "offscreen" || name == "dummy" || name == "evdev") continue;
    if (name == "x11") {
      if (x11) return true;
      continue;
    }
    if (name == "wayland") {
      if (wayland) return true;
      continue;
    }
    // kmsdrm, directfb and the like draw on the console: the environment cannot tell, so trust the
    // player's explicit choice.
    return true;
  }
  return false;
}

bool HasDisplay() {
  return HasDisplayFor(std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
}

WindowResult SdlScreen::Create(const WindowOptions& options) {
  WindowResult result;
  if (options.width <= 0 || options.height <= 0) {
    result.error = "Window size must be positive";
    return result;
  }

  // SDL picks its driver only when video first starts, so the hint below is of use only if video
  // is still down.
  const bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (options.offscreen && !videoWasUp) {
    // The override beats an SDL_VIDEODRIVER from the environment for this one initialisation;
    // resetting it right after keeps later windows free to choose.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  }
  // SDL counts these starts. Each success is paired with the SDL_QuitSubSystem in the destructor;
  // a failed start returns before there is an object to destroy.
  const int initStatus = SDL_InitSubSystem(SDL_INIT_VIDEO);
  if (options.offscreen && !videoWasUp) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (initStatus != 0) {
    result.error = SdlError("Could not start SDL video");
    return result;
  }

  // From here on the destructor undoes whatever was set up, so early returns cannot leak.
  auto w = std::make_unique<SdlScreen>(Token{});
  const char* driver = SDL_GetCurrentVideoDriver();
  w->videoDriver = driver ? driver : "";
  w->offscreen = w->videoDriver == "offscreen";
  // Happens when video was already running on another driver, which the hint can no longer change.
  if (options.offscreen && !w->offscreen) {
    result.error =
        "An off-screen window was asked for, but SDL video already runs on the \"" + w->videoDriver + "\" driver";
    return result;
  }

  // The attributes must be set before SDL_CreateWindow, which chooses the window's pixel format
  // from them. The reset drops values left by an earlier window.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  w->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
  if (!w->window) {
    result.error = SdlError("Could not create the window");
    return result;
  }
  w->context = SDL_GL_CreateContext(w->window);
  if (!w->context) {
    result.error = SdlError("Could not create an OpenGL ES 3.0 context");
    return result;
  }
  if (SDL_GL_MakeCurrent(w->window, w->context) != 0) {
    result.error = SdlError("Could not make the OpenGL ES context current");
    return result;
  }
  // Needs the context to be current. epoxy writes version 3.0 as 30, and a desktop GL context is
  // refused whatever its version.
  if (epoxy_is_desktop_gl() || epoxy_gl_version() < 30) {
    result.error = std::string("OpenGL ES 3.0 is not available (got \"") + GlString(GL_VERSION) + "\")";
    return result;
  }
  w->glVersion = GlString(GL_VERSION);
  w->glRenderer = GlString(GL_RENDERER);
  // The size asked for is only a request, so the one actually granted is read back.
  if (SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &w->stencilBits) != 0) w->stencilBits = 0;

  // A pbuffer has nothing to synchronise with.
  if (!w->offscreen) {
    const bool accepted = SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) == 0;
    if (!accepted && options.vsync) Log::Info(SdlError("Vertical sync is not available"));
    const bool software = w->glRenderer.find("llvmpipe") != std::string::npos ||
                          w->glRenderer.find("softpipe") != std::string::npos ||
                          w->glRenderer.find("SwiftShader") != std::string::npos;
    // The promise that Present waits must hold in full: if a caller relied on it while swaps
    // returned at once, nothing would pace its frames.
    w->vsyncPaces = accepted && options.vsync && !software;
  }
  result.window = std::move(w);
  return result;
}

// The context goes before the window it draws to, and video last. Either pointer may still be null
// when Create gave up early.
SdlScreen::~SdlScreen() {
  if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// In pixels, where WindowSize is in window units: at a display scale of 2 a 540 x 960 window can
// have a 1080 x 1920 drawable.
Vec2i SdlScreen::DrawableSize() const {
  Vec2i size;
  SDL_GL_GetDrawableSize(window, &size.x, &size.y);
  return size;
}

Vec2i SdlScreen::WindowSize() const {
  Vec2i size;
  SDL_GetWindowSize(window, &size.x, &size.y);
  return size;
}

// Falls back to 60 when the display is unknown or reports a rate of 0, so the result is always
// positive and can be divided by.
int SdlScreen::RefreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

std::string SdlScreen::Description() const { return videoDriver + ", " + glVersion + " on " + glRenderer; }

void SdlScreen::MakeCurrent() { SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context)); }

void SdlScreen::Present() {
  if (!offscreen) SDL_GL_SwapWindow(window);
}

}  // namespace jig
