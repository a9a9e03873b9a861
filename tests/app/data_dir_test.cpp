// Where the game keeps its data when no folder is given: the environment's place, else the account's
// home, and a fallback is said at start-up rather than chosen silently.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "app/command_line.h"
#include "support/scoped_env.h"

namespace jig {
namespace {

TEST(DataDir, TheEnvironmentDecidesAndAFallbackIsExplained) {
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/x/data");
    ScopedEnv home("HOME", "/x/home");
    std::string note;
    EXPECT_EQ(DefaultDataDir(&note), "/x/data/jigswap");
    EXPECT_TRUE(note.empty());
    EXPECT_TRUE(ParseCommandLine({}).options.dataDirNote.empty());
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", "/x/home");
    EXPECT_EQ(DefaultDataDir(), "/x/home/.local/share/jigswap");
  }
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  ScopedEnv home("HOME", nullptr);
  const passwd* user = getpwuid(getuid());
  ASSERT_TRUE(user && user->pw_dir);
  const CommandLine options = ParseCommandLine({}).options;
  // Never the folder the game happened to be started in.
  EXPECT_EQ(options.dataDir, std::string(user->pw_dir) + "/.local/share/jigswap");
  EXPECT_NE(options.dataDirNote.find(options.dataDir), std::string::npos);
  EXPECT_NE(options.dataDirNote.find("HOME"), std::string::npos);
  // A folder given on the command line needs no note.
  EXPECT_TRUE(ParseCommandLine({"--data-dir", "/tmp/d"}).options.dataDirNote.empty());
}

}  // namespace
}  // namespace jig
