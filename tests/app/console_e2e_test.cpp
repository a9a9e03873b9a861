// The game's log as a player and a developer see it: the console (standard error) shows warnings
// and errors, every line with --verbose, while the driver's `logs` always answers every line,
// from the very start of the process on.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scenarios/driver_process.h"
#include "support/temp_dir.h"

namespace jig::test {
namespace {

using nlohmann::json;

// The level must match exactly, but the text may be just part of a line.
bool HasLine(const json& logs, const std::string& level, const std::string& text) {
  for (const json& line : logs["lines"]) {
    if (line["level"] == level && line["text"].get<std::string>().find(text) != std::string::npos) return true;
  }
  return false;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ConsoleEndToEnd, TheFirstLogsAnswerHoldsTheStartUpLines) {
  TempDir dir;
  // A fresh data directory keeps this run apart from files of earlier runs.
  DriverProcess game(JIGSWAP_BINARY, {"--headless", "--data-dir", dir.Path().string()});
  ASSERT_TRUE(game.Running());
  const json logs = game.Ask("logs");
  EXPECT_TRUE(HasLine(logs, "info", "Fb is not initialize")) << logs.dump();
  EXPECT_TRUE(HasLine(logs, "info", "Amplitude: initialized")) << logs.dump();
  // Asks again on purpose: the answer kept in `logs` would still hold the line.
  EXPECT_FALSE(HasLine(game.Ask("logs"), "info", "Fb is not initialize")) << "answered once";
  game.Ask("quit");
}

TEST(ConsoleEndToEnd, TheConsoleShowsWarningsAndErrorsAndEveryLineWhenVerbose) {
  for (bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "--verbose" : "default");
    // Each round has its own directory, so the verbose round can't read the console file of the
    // default one.
    TempDir dir;
    const std::string settings = dir.File("broken.json");
    // The unnamed stream closes at the end of this statement, so the broken file is complete
    // before the game starts and reads it.
    std::ofstream(settings) << "{ not json";
    std::vector<std::string> args = {"--headless", "--settings", settings, "--data-dir", dir.Path().string()};
    if (verbose) args.push_back("--verbose");
    const std::string console = dir.File("console.txt");
    {
      // The inner block ends the game's process before its console file is read below.
      DriverProcess game(JIGSWAP_BINARY, args, console);
      ASSERT_TRUE(game.Running());
      const json logs = game.Ask("logs");
      EXPECT_TRUE(HasLine(logs, "warning", "is not valid JSON")) << logs.dump();
      EXPECT_TRUE(HasLine(logs, "info", "Fb is not initialize")) << "the driver hears every line";
      game.Ask("quit");
      // A broken settings file must only cause a warning, so the game still has to exit with 0.
      EXPECT_EQ(game.Finish(), 0);
    }
    const std::string text = ReadFile(console);
    EXPECT_NE(text.find("[warning] Settings file " + settings + " is not valid JSON"), std::string::npos) << text;
    // Comparing with `verbose` checks both directions: the info line must be missing by default
    // and present with the flag.
    EXPECT_EQ(text.find("[info] Fb is not initialize") != std::string::npos, verbose) << text;
  }
}

}  // namespace
}  // namespace jig::test
