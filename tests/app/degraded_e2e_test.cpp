// Runs the game where it cannot have everything it wants: a progress file it may not write, a
// folder where the progress file should be, no game files, no font. The game either plays on and
// tells the player (a toast), never touching the file, or stops at once with a clear message.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/recording.h"
#include "engine/io/key_value_store.h"
#include "scenarios/driver_process.h"
#include "support/temp_dir.h"

namespace jig::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Bytes are read unchanged, so two reads compare exactly. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each name is followed by a space, so a test can search the result for part of a name. Subfolders
// are not entered, and the order is whatever the file system gives.
std::string Listing(const fs::path& dir) {
  std::string out;
  for (const auto& e : fs::directory_iterator(dir)) out += e.path().filename().string() + " ";
  return out;
}

// Root writes through permission bits; as root the game runs as "nobody" so that they bind.
std::string BinaryWherePermissionsBind(const TempDir& dir) {
  if (geteuid() != 0) return JIGSWAP_BINARY;
  const std::string wrapper = dir.File("as-nobody.sh");
  // The temporary stream closes at the end of the statement, so the script is complete before it
  // is run. Through both execs the game replaces the shell, so signals and the exit code are the
  // game's own.
  std::ofstream(wrapper) << "#!/bin/sh\nexec setpriv --reuid=65534 --regid=65534 --clear-groups '" << JIGSWAP_BINARY
                         << "' \"$@\"\n";
  fs::permissions(wrapper, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  return wrapper;
}

// The notices the toast has shown or shows: the text of its label as the frames go by.
bool ToastShows(DriverProcess& game, const std::string& fragment) {
  // Looks ten times, ten frames apart, so a notice that appears late or waits behind another is
  // still seen. The whole answer is searched as JSON text, so a fragment should hold no character
  // that JSON escapes, such as a quote.
  for (int i = 0; i < 10; ++i) {
    const json dump = game.Ask("dump Notices/Toast/Text");
    if (dump.dump().find(fragment) != std::string::npos) return true;
    game.Ask("frames 10");
  }
  return false;
}

TEST(DegradedE2e, AProgressFileThatMayNotBeWrittenIsReadShownAsUnsavedAndNeverTouched) {
  TempDir home;
  const fs::path data = home.Path() / "data";
  fs::create_directories(data);
  const fs::path progress = data / "progress.db";
  {
    // The block ends the store's life before the file becomes read-only and its bytes are taken
    // for comparison.
    auto store = KeyValueStore::Open(progress.string());
    ASSERT_TRUE(store.Ok());
    store->SetInt("Money", 77);
    store->SetInt("LevelInfo0", 2);
  }
  fs::permissions(progress, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The folder stays open to everyone, including the "nobody" account. Only the file itself
  // refuses writes, so side files or a renamed copy would still be possible, and the checks at the
  // end look for them.
  fs::permissions(data, fs::perms::all);
  const std::string before = ReadAll(progress);
  {
    DriverProcess game(BinaryWherePermissionsBind(home), {"--headless", "--data-dir", data.string()});
    ASSERT_FALSE(game.Ask("frames 5").contains("error"));
    EXPECT_TRUE(ToastShows(game, "Progress will not be saved"));
    const json store = game.Ask("store");
    // The values stored above must come back: the file was read, not replaced by an empty store.
    EXPECT_EQ(store["ints"]["Money"], 77) << store.dump();
    EXPECT_EQ(store["ints"]["LevelInfo0"], 2) << store.dump();
    game.Ask("quit");
    // Waiting for the exit also makes sure that nothing the game does while closing comes after
    // the checks below.
    EXPECT_EQ(game.Finish(), 0);
  }
  EXPECT_EQ(ReadAll(progress), before);
  EXPECT_EQ(fs::status(progress).permissions(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The final dot matters: it matches a copy set aside, such as "progress.db.corrupt-...", but not
  // "progress.db" itself, which a space follows in the listing.
  EXPECT_EQ(Listing(data).find("progress.db."), std::string::npos) << Listing(data);
  // SQLite's write-ahead log has a dash in its name, so the search above would not find it.
  EXPECT_FALSE(fs::exists(data / "progress.db-wal"));
}

TEST(DegradedE2e, AFolderWhereTheProgressFileShouldBeIsLeftAloneAndThePlayerIsTold) {
  TempDir data;
  // The inner folder gives the directory some content, so the test can tell at the end whether it
  // was left whole.
  fs::create_directories(data.Path() / "progress.db" / "photos");
  DriverProcess game(JIGSWAP_BINARY, {"--headless", "--data-dir", data.Path().string()});
  ASSERT_FALSE(game.Ask("frames 5").contains("error"));
  EXPECT_TRUE(ToastShows(game, "Progress will not be saved"));
  game.Ask("quit");
  EXPECT_EQ(game.Finish(), 0);
  EXPECT_TRUE(fs::is_directory(data.Path() / "progress.db" / "photos"));
  // A damaged file is renamed with "corrupt" in its name; a folder must not be treated that way.
  EXPECT_EQ(Listing(data.Path()).find("corrupt"), std::string::npos) << Listing(data.Path());
}

TEST(DegradedE2e, ADamagedProgressFileIsSetAsideAndThePlayerIsTold) {
  TempDir data;
  // 4096 letters Z lack the header that an SQLite database starts with, so the file exists and can
  // be read but is no database.
  std::ofstream(data.File("progress.db"), std::ios::binary) << std::string(4096, 'Z');
  DriverProcess game(JIGSWAP_BINARY, {"--headless", "--data-dir", data.Path().string()});
  ASSERT_FALSE(game.Ask("frames 5").contains("error"));
  EXPECT_TRUE(ToastShows(game, "The progress file was damaged"));
  game.Ask("quit");
  EXPECT_EQ(game.Finish(), 0);
  EXPECT_NE(Listing(data.Path()).find("progress.db.corrupt-"), std::string::npos) << Listing(data.Path());
}

// Runs the binary to its end with another assets folder; its exit code and what it printed.
std::pair<int, std::string> RunWithAssets(const TempDir& dir, const fs::path& assets) {
  const std::string out = dir.File("out.txt");
  // The frame limit makes a game that does start end by itself instead of hanging the test. Both
  // output streams go to one file, which each call overwrites, so its text is read before
  // returning.
  const std::string command = "JIGSWAP_ASSETS_DIR='" + assets.string() +
                              "' '" JIGSWAP_BINARY "' --headless --frames 3 --data-dir '" + dir.File("data") + "' >'" +
                              out + "' 2>&1";
  const int status = std::system(command.c_str());
  // system() gives a wait status, not an exit code. Anything but a normal exit becomes -1, which
  // also counts as non-zero for the callers, so they check the message as well.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(out)};
}

TEST(DegradedE2e, WithoutItsFilesOrItsFontTheGameStopsWithAClearMessage) {
  TempDir dir;
  const auto [noFolderCode, noFolderText] = RunWithAssets(dir, dir.Path() / "nowhere");
  EXPECT_NE(noFolderCode, 0);
  EXPECT_NE(noFolderText.find("game's files were not found"), std::string::npos) << noFolderText;

  const fs::path noFont = dir.Path() / "assets";
  // Now the assets folder exists and has its picture directory but no font, so the expected
  // complaint moves on from missing files to the font.
  fs::create_directories(noFont / "PuzzleImages");
  const auto [noFontCode, noFontText] = RunWithAssets(dir, noFont);
  EXPECT_NE(noFontCode, 0);
  EXPECT_NE(noFontText.find("font"), std::string::npos) << noFontText;
}

TEST(DegradedE2e, RecordingLeftOutOfTheBuildIsRefusedClearly) {
  if (kRecordingBuiltIn) GTEST_SKIP() << "this build records (configure with -DJIGSWAP_RECORDING=OFF to check)";
  TempDir dir;
  const std::string out = dir.File("out.txt");
  // Recording is asked for without --headless, so SDL's offscreen driver stands in for a display.
  const std::string command = "SDL_VIDEODRIVER=offscreen '" JIGSWAP_BINARY "' --frames 3 --record '" + dir.File("run.mp4") +
                              "' --data-dir '" + dir.File("data") + "' >'" + out + "' 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_NE(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
  EXPECT_NE(ReadAll(out).find("--record is not built into this program"), std::string::npos) << ReadAll(out);
  // The refusal must come before the output file is created.
  EXPECT_FALSE(fs::exists(dir.File("run.mp4")));
}

}  // namespace
}  // namespace jig::test
