/*
 * Opens a WebGL 2 context on the page's canvas and keeps two sizes for it, in CSS pixels and in
 * drawing-buffer pixels. Resize derives both from the page; LowerResolution only shrinks the scale
 * and lets Resize apply it. activeScreen is a plain pointer to the last screen created, which
 * belongs to whoever called Create.
 */
#include "platform/web/web_screen.h"

#include <GLES3/gl3.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace jig {
namespace {

WebScreen* activeScreen = nullptr;

std::string GlString(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? text : "?";
}

}  // namespace

Result<std::unique_ptr<WebScreen>> WebScreen::Create() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.depth = true;
  attributes.stencil = true;  // sprite masks
  attributes.antialias = false;
  // Screenshots (the driver's, the page's) read the last frame back.
  attributes.preserveDrawingBuffer = true;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = emscripten_webgl_create_context(kCanvas, &attributes);
  if (handle <= 0) {
    return Failure{"this browser gives no WebGL 2 context (error " + std::to_string(handle) + ")"};
  }
  std::unique_ptr<WebScreen> screen(new WebScreen);
  screen->context = static_cast<int>(handle);
  // The context must be current before GlString below, as glGetString answers for the current
  // context.
  screen->MakeCurrent();
  screen->Resize();
  screen->description = "WebGL 2, " + GlString(GL_VERSION) + " on " + GlString(GL_RENDERER);
  activeScreen = screen.get();
  return screen;
}

WebScreen::~WebScreen() {
  // A screen created later may have taken the pointer; it is then left alone.
  if (activeScreen == this) activeScreen = nullptr;
  if (context > 0) emscripten_webgl_destroy_context(context);
}

WebScreen* WebScreen::Active() { return activeScreen; }

bool WebScreen::LowerResolution() {
  const double ratio = std::max(0.5, emscripten_get_device_pixel_ratio());
  const double floor = std::min(1.0, 1 / ratio);
  // With a ratio of 3 the floor is 1/3: the scale goes 0.8, 0.64, 0.512, 0.41, 0.333, then the
  // answer is false. With a ratio of 1 the floor is 1, so nothing is lowered.
  if (resolutionScale <= floor) return false;
  resolutionScale = std::max(floor, resolutionScale * 0.8);
  return Resize();
}

void WebScreen::MakeCurrent() { emscripten_webgl_make_context_current(context); }

bool WebScreen::Resize() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = std::max(0.5, emscripten_get_device_pixel_ratio()) * resolutionScale;
  const Vec2i newCss{std::max(1, static_cast<int>(std::lround(cssWidth))),
                     std::max(1, static_cast<int>(std::lround(cssHeight)))};
  const Vec2i newDrawable{std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
                          std::max(1, static_cast<int>(std::lround(cssHeight * ratio)))};
  // Setting a canvas's size clears it, even to the size it has, so an unchanged size returns
  // early.
  if (newCss.x == css.x && newCss.y == css.y && newDrawable.x == drawable.x && newDrawable.y == drawable.y) return false;
  css = newCss;
  drawable = newDrawable;
  emscripten_set_canvas_element_size(kCanvas, drawable.x, drawable.y);
  return true;
}

}  // namespace jig
