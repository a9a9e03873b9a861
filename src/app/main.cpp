// jigswap: the game's entry point. Parses the command line, starts the app and runs it.
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"
#include "platform/platform_factory.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  jig::CommandLineResult parsed = jig::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::cerr << "jigswap: " << parsed.error << "\n" << jig::CommandLineUsage();
    return 2;
  }
  if (parsed.options.help) {
    std::cout << jig::CommandLineHelp();
    return 0;
  }
  if (parsed.options.version) {
    std::cout << jig::VersionText();
    return 0;
  }
  int code = 0;
  {
    jig::GameApp app(parsed.options);
    if (const jig::Result<void> started = app.Start()) {
      code = app.Run();
      // Everything is saved as it happens; the sound device need not drain before the process ends.
      jig::LeaveSoundToTheSystemAtExit();
    } else {
      std::cerr << "jigswap: " << started.Error() << "\n";
      // A player who started the game from a menu sees no console: tell them where they look.
      app.ShowStartupError(started.Error());
      code = 1;
    }
  }  // the app (and its GL context) goes before the platform does
  jig::ShutDownPlatform();
  return code;
}
