/*
 * Binds the app's requests for platform services to the desktop implementations: SDL for window,
 * events, sound, fonts and pointer, libcurl for web requests. OpenScreen alone fills in a caller's
 * Platform; the other factories hand back what they make, and the caller owns it.
 */
#include "platform/platform_factory.h"

#include <cstdlib>

#include "engine/io/curl_web_transport.h"
#include "platform/desktop/desktop_device.h"
#include "platform/desktop/sdl_event_source.h"
#include "platform/desktop/sdl_screen.h"
#include "platform/headless/headless_event_source.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_cursor_backend.h"
#include "platform/sdl/sdl_font_backend.h"

namespace jig {

std::unique_ptr<Device> CreateDevice(bool headless) { return std::make_unique<DesktopDevice>(headless); }

bool OffscreenRequested() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver && std::string(driver) == "offscreen";
}

// Headless leaves platform.screen as the caller passed it. When the window cannot be made, the
// function returns before platform is touched.
Result<void> OpenScreen(const ScreenOptions& options, Platform& platform) {
  if (options.headless) {
    platform.events = std::make_unique<HeadlessEventSource>();
    return {};
  }
  WindowOptions wo;
  wo.width = options.width;
  wo.height = options.height;
  wo.offscreen = options.offscreen;
  WindowResult created = SdlScreen::Create(wo);
  if (!created.Ok()) return Failure{created.error};
  // Dereferences created.window, so it has to come before the next line moves the window away.
  platform.events = std::make_unique<SdlEventSource>(*created.window);
  platform.screen = std::move(created.window);
  return {};
}

std::unique_ptr<FontBackend> MakeFontBackend() { return MakeSdlFontBackend(); }
std::shared_ptr<AudioOutput> OpenAudioOutput() { return OpenSdlAudio(); }
std::unique_ptr<CursorBackend> MakeCursorBackend() { return MakeSdlCursorBackend(); }
std::unique_ptr<WebTransport> MakeWebTransport() { return MakeCurlWebTransport(); }

void LeaveSoundToTheSystemAtExit() { LeaveSdlAudioToTheSystemAtExit(); }
void ShutDownPlatform() { QuitSdl(); }

}  // namespace jig
