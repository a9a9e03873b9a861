// jigswap: the game's entry point. Parses the command line, starts the app and runs it.
#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  jig::CommandLineResult parsed = jig::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::cerr << "jigswap: " << parsed.error << "\n" << jig::CommandLineUsage();
    return 2;
  }
  if (parsed.options.help) {
    std::cout << jig::CommandLineUsage();
    return 0;
  }
  int code = 0;
  {
    jig::GameApp app(parsed.options);
    std::string error;
    if (!app.Start(error)) {
      std::cerr << "jigswap: " << error << "\n";
      // A player who started the game from a menu sees no console: tell them where they look.
      const char* driver = std::getenv("SDL_VIDEODRIVER");
      const bool display = !parsed.options.headless &&
                           !(driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy"));
      if (display) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Jigswap cannot start", error.c_str(), nullptr);
      SDL_Quit();
      return 1;
    }
    code = app.Run();
  }
  SDL_Quit();
  return code;
}
