// End to end: one game per data folder. A second game started on a folder in use says so on screen
// and writes nothing there; racing starts on a fresh folder never lose or damage the stores.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/key_value_store.h"
#include "scenarios/driver_process.h"
#include "support/temp_dir.h"

namespace jig {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

bool ToastShows(test::DriverProcess& game, const std::string& fragment) {
  for (int i = 0; i < 10; ++i) {
    if (game.Ask("dump Notices/Toast/Text").dump().find(fragment) != std::string::npos) return true;
    game.Ask("frames 10");
  }
  return false;
}

TEST(FolderLockEndToEnd, ASecondGameOnTheSameFolderRunsReadOnlyAndSaysSo) {
  test::TempDir dir;
  const std::string data = dir.Path().string();
  test::DriverProcess first(JIGSWAP_BINARY, {"--headless", "--data-dir", data});
  ASSERT_FALSE(first.Ask("frames 5").contains("error"));
  const fs::file_time_type before = fs::last_write_time(dir.Path() / "progress.db");
  {
    test::DriverProcess second(JIGSWAP_BINARY, {"--headless", "--data-dir", data});
    ASSERT_FALSE(second.Ask("frames 5").contains("error"));
    EXPECT_TRUE(ToastShows(second, "Another game is using this data folder"));
    // Its writes stay in memory: the first game's file is not touched.
    second.Ask("tap-object Canvas/Header/PlayButton");
    second.Ask("frames 60");
    second.Ask("quit");
    EXPECT_EQ(second.Finish(), 0);
  }
  EXPECT_EQ(fs::last_write_time(dir.Path() / "progress.db"), before);
  EXPECT_FALSE(ToastShows(first, "Another game"));
  first.Ask("quit");
  EXPECT_EQ(first.Finish(), 0);
  // Free again: the next game owns the folder.
  test::DriverProcess next(JIGSWAP_BINARY, {"--headless", "--data-dir", data});
  ASSERT_FALSE(next.Ask("frames 5").contains("error"));
  EXPECT_FALSE(ToastShows(next, "Another game"));
}

TEST(FolderLockEndToEnd, RacingStartsOnAFreshFolderNeverLoseTheStore) {
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    test::TempDir dir;
    const std::string data = (dir.Path() / "data").string();
    std::vector<pid_t> games;
    for (int i = 0; i < 8; ++i) {
      const std::string log = dir.File("game" + std::to_string(i) + ".log");
      const pid_t pid = fork();
      if (pid == 0) {
        if (!freopen(log.c_str(), "w", stderr)) _exit(100);
        execl(JIGSWAP_BINARY, JIGSWAP_BINARY, "--headless", "--frames", "5", "--data-dir", data.c_str(), nullptr);
        _exit(101);
      }
      games.push_back(pid);
    }
    for (const pid_t pid : games) {
      int status = 0;
      waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int i = 0; i < 8; ++i) {
      std::ifstream in(dir.File("game" + std::to_string(i) + ".log"));
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(text.find("could not be opened"), std::string::npos) << text;
    }
    auto store = KeyValueStore::Open((fs::path(data) / "progress.db").string());
    ASSERT_TRUE(store.Ok()) << store.Error();
    EXPECT_TRUE(store->Persistent());
    EXPECT_TRUE(store->RecoveredFrom().empty());
  }
}

}  // namespace
}  // namespace jig
