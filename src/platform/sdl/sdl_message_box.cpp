/*
 * Decides from the headless flag and SDL_VIDEODRIVER alone whether to show the box, so it works
 * even when SDL video was never initialised.
 */
#include "platform/sdl/sdl_message_box.h"

#include <SDL.h>

#include <cstdlib>

namespace jig {

void ShowStartupError(const std::string& title, const std::string& message, bool headless) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const bool display =
      !headless && !(driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy"));
  if (display) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

}  // namespace jig
