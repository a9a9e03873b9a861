// End to end: the time played on an own photo is kept however the game ends, not only through the
// Back button: the driver's quit, SIGTERM and SIGINT (Ctrl-C) all write it before the process goes.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "engine/io/image_codec.h"
#include "engine/io/sqlite_database.h"
#include "scenarios/driver_process.h"
#include "support/temp_dir.h"

namespace jig {
namespace {

double SavedElapsed(const test::TempDir& dir) {
  SqliteDatabase db = SqliteDatabase::Open(dir.Path() / "photo_puzzles.db", {.create = false});
  SqliteStatement s = db.Prepare("SELECT elapsed FROM photo_puzzles ORDER BY id DESC LIMIT 1");
  return s && s.Step() == SqliteStep::Row ? s.ColumnDouble(0) : -1;
}

TEST(PhotoQuitEndToEnd, TimePlayedIsKeptOnEveryWayOut) {
  struct Case {
    const char* name;
    int signal;  // 0: the driver's quit
    int exitCode;
  };
  for (const Case c : {Case{"quit", 0, 0}, Case{"SIGTERM", SIGTERM, 128 + SIGTERM}, Case{"SIGINT", SIGINT, 128 + SIGINT}}) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::vector<uint8_t> photo = *EncodeJpeg(Texture(900, 600, {90, 140, 200, 255}), 90);
    FILE* f = std::fopen(dir.File("photo.jpg").c_str(), "wb");
    std::fwrite(photo.data(), 1, photo.size(), f);
    std::fclose(f);
    test::DriverProcess game(JIGSWAP_BINARY,
                             {"--headless", "--photo", dir.File("photo.jpg"), "--pieces", "24", "--seed", "5",
                              "--data-dir", dir.Path().string()},
                             dir.File("game.log"));
    ASSERT_TRUE(game.Running());
    // Three minutes of looking at the table without a single drop.
    ASSERT_EQ(game.Ask("frames 10800")["scene"], 2);
    if (c.signal) {
      kill(game.Pid(), c.signal);
    } else {
      game.Ask("quit");
    }
    EXPECT_EQ(game.Finish(), c.exitCode);
    EXPECT_NEAR(SavedElapsed(dir), 180.0, 1.0);
  }
}

}  // namespace
}  // namespace jig
