/*
 * Sets the CSS cursor of the page element with the id "canvas" and does nothing if there is none.
 */
#include "platform/web/web_cursor_backend.h"

#include <emscripten/emscripten.h>

namespace jig {
namespace {

// clang-format off
EM_JS(void, SetCanvasCursor, (const char* css), {
  const canvas = document.getElementById("canvas");
  if (canvas) canvas.style.cursor = UTF8ToString(css);
});
// clang-format on

class WebCursorBackend final : public CursorBackend {
 public:
  bool SystemCursorsAvailable() const override { return true; }
  bool ShowImage(const TexturePtr&, Vec2) override { return false; }
  void ShowDefault() override { SetCanvasCursor("default"); }
  // Hides the pointer over the canvas only; it stays hidden until ShowDefault sets the style
  // again.
  void HideSystemPointer() override { SetCanvasCursor("none"); }
};

}  // namespace

std::unique_ptr<CursorBackend> MakeWebCursorBackend() { return std::make_unique<WebCursorBackend>(); }

}  // namespace jig
