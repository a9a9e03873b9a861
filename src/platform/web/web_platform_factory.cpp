// The platform in a browser: the page's canvas with WebGL 2, its DOM events, Web Audio, stb_truetype,
// the CSS cursor and fetch.
#include <emscripten/emscripten.h>

#include "platform/headless/headless_event_source.h"
#include "platform/platform_factory.h"
#include "platform/web/fetch_web_transport.h"
#include "platform/web/web_audio_output.h"
#include "platform/web/web_cursor_backend.h"
#include "platform/web/web_device.h"
#include "platform/web/web_event_source.h"
#include "platform/web/web_font_backend.h"
#include "platform/web/web_screen.h"

namespace jig {
namespace {

// clang-format off
EM_JS(void, FlushStorageNow, (), {
  if (typeof jigswap !== "undefined" && jigswap.flushStorage) jigswap.flushStorage();
});
// clang-format on

}  // namespace

std::unique_ptr<Device> CreateDevice(bool) { return std::make_unique<WebDevice>(); }

bool OffscreenRequested() { return false; }

Result<void> OpenScreen(const ScreenOptions& options, Platform& platform) {
  if (options.headless) {
    platform.events = std::make_unique<HeadlessEventSource>();
    return {};
  }
  auto screen = WebScreen::Create();
  if (!screen) return Failure{screen.Error()};
  // A page being hidden may be the last the game hears of it (a closed phone tab): save it now.
  platform.events = std::make_unique<WebEventSource>(**screen, [] { FlushStorageNow(); });
  platform.screen = std::move(*screen);
  return {};
}

std::unique_ptr<FontBackend> MakeFontBackend() { return MakeWebFontBackend(); }
std::shared_ptr<AudioOutput> OpenAudioOutput() { return OpenWebAudio(); }
std::unique_ptr<CursorBackend> MakeCursorBackend() { return MakeWebCursorBackend(); }
std::unique_ptr<WebTransport> MakeWebTransport() { return std::make_unique<FetchWebTransport>(); }

void LeaveSoundToTheSystemAtExit() {}
void ShutDownPlatform() {}

}  // namespace jig
