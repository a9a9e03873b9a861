// The platform this program was built for, as the app asks for it: the device, then a screen with
// its events (a window or SDL's off-screen pbuffer on the desktop; none headless), and the sound,
// font and cursor backends. A new platform is a folder beside desktop/ and its own version of
// platform_factory.cpp.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_output.h"
#include "engine/core/result.h"
#include "engine/input/cursor_backend.h"
#include "engine/io/web_transport.h"
#include "engine/platform/platform.h"
#include "engine/render/font_backend.h"

namespace jig {

struct ScreenOptions {
  bool headless = false;   // no screen at all (nothing is drawn)
  bool offscreen = false;  // a screen nobody sees (pixels stay readable)
  int width = 540;         // its size in the window system's units
  int height = 960;
};

// `headless`: no display to show a message box on.
std::unique_ptr<Device> CreateDevice(bool headless);
// True when the environment asks for a screen nobody sees (SDL_VIDEODRIVER=offscreen).
bool OffscreenRequested();
// Fills platform.screen and platform.events (events only, headless); a failure with the reason
// when no screen opens.
Result<void> OpenScreen(const ScreenOptions& options, Platform& platform);

std::unique_ptr<FontBackend> MakeFontBackend();
std::shared_ptr<AudioOutput> OpenAudioOutput();
std::unique_ptr<CursorBackend> MakeCursorBackend();
// What carries the game's web requests (libcurl on the desktop, fetch in a browser).
std::unique_ptr<WebTransport> MakeWebTransport();

// For a process about to exit: the sound device need not drain first.
void LeaveSoundToTheSystemAtExit();
// Closes what is left of the platform's libraries, after everything that used them is gone.
void ShutDownPlatform();

}  // namespace jig
