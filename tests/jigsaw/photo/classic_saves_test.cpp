// Classic puzzles in the puzzle saves beside own-photo ones: one save per picture of a picture list,
// replaced by each write; the played-last mark follows the last write of either kind and gives way to
// the newest save left when its puzzle's save is removed. A process killed while it writes leaves one
// whole table, never a mix of two.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/io/sqlite_database.h"
#include "jigsaw/photo/photo_save_store.h"
#include "support/temp_dir.h"

namespace jig {
namespace {

PhotoTableState Table(int columns, int rows, float x) {
  PhotoTableState t;
  t.columns = columns;
  t.rows = rows;
  const size_t n = static_cast<size_t>(columns * rows);
  t.positions.assign(n, {x, 1, -0.01f});
  t.groups.assign(n, -1);
  t.placed.assign(n, 0);
  t.placed[0] = 1;
  return t;
}

TEST(ClassicSaves, OneSavePerPictureAndTheMarkFollowsTheLastWriteOfEitherKind) {
  test::TempDir dir;
  auto store = PhotoSaveStore::Open(dir.Path() / kPhotoSaveFile);
  ASSERT_TRUE(store) << store.Error();
  PhotoSaveStore& s = **store;
  EXPECT_FALSE(s.LastPlayed());

  const ClassicSave first{"", 3, 1, Table(4, 6, 0.5f), 12.5, 1};
  ASSERT_TRUE(s.SaveClassic(first));
  ClassicSave again = first;
  again.table = Table(4, 6, 0.75f);
  again.helpsUsed = 3;
  ASSERT_TRUE(s.SaveClassic(again));
  ASSERT_TRUE(s.SaveClassic({"http://pictures/list", 3, 0, Table(3, 4, 2), 1, 0}));
  EXPECT_EQ(s.ClassicInProgress(""), std::vector<int>{3});
  EXPECT_EQ(*s.LoadClassic("", 3), again);
  EXPECT_FALSE(s.LoadClassic("", 4));

  PhotoSave photo;
  photo.photoPath = "/p.jpg";
  photo.picture = {1, 2, 3};
  photo.pieces = 24;
  photo.table = Table(6, 4, 0);
  auto id = s.Create(photo);
  ASSERT_TRUE(id);
  EXPECT_FALSE(s.LastPlayed()->classic);
  ASSERT_TRUE(s.SaveClassic(again));
  std::optional<LastPlayedPuzzle> last = s.LastPlayed();
  ASSERT_TRUE(last && last->classic);
  EXPECT_EQ(last->source, "");
  EXPECT_EQ(last->picture, 3);
  ASSERT_TRUE(s.Update(*id, photo.table, 5));
  EXPECT_EQ(s.LastPlayed()->photoId, *id);
  EXPECT_EQ(PeekLastPlayed(dir.Path() / kPhotoSaveFile)->photoId, *id);

  ASSERT_TRUE(s.Remove(*id));
  last = s.LastPlayed();
  ASSERT_TRUE(last && last->classic);
  ASSERT_TRUE(s.RemoveClassic("", 3));
  ASSERT_TRUE(s.RemoveClassic("http://pictures/list", 3));
  EXPECT_FALSE(s.LastPlayed());
  EXPECT_FALSE(PeekLastPlayed(dir.Path() / "missing.db"));
}

// A child process writes two different tables in turn as fast as it can and is killed at different
// moments after its first write: the save read afterwards is always one of the two, whole. The child
// says when the first write is in, so a slow machine shifts the kills without losing them.
TEST(ClassicSaves, AKillDuringAWriteLeavesOneWholeTable) {
  test::TempDir dir;
  const ClassicSave a{"", 0, 4, Table(11, 16, 1), 10, 0};
  const ClassicSave b{"", 0, 4, Table(11, 16, -3), 20, 8};
  for (int delayUs : {0, 300, 1100, 2500, 5000, 9000}) {
    SCOPED_TRACE("killed " + std::to_string(delayUs) + " us after the first write");
    int firstWrite[2];
    ASSERT_EQ(pipe(firstWrite), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(firstWrite[0]);
      auto store = PhotoSaveStore::Open(dir.Path() / kPhotoSaveFile);
      if (!store) _exit(2);
      for (int i = 0;; ++i) {
        (*store)->SaveClassic(i % 2 ? b : a);
        if (i == 0 && write(firstWrite[1], "w", 1) != 1) _exit(3);
      }
    }
    close(firstWrite[1]);
    char mark = 0;
    const bool wrote = read(firstWrite[0], &mark, 1) == 1;
    close(firstWrite[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(wrote) << "the writer ended before its first write";
    ASSERT_TRUE(WIFSIGNALED(status));
    auto store = PhotoSaveStore::Open(dir.Path() / kPhotoSaveFile);
    ASSERT_TRUE(store) << store.Error();
    EXPECT_TRUE((*store)->setAside.empty());
    auto saved = (*store)->LoadClassic("", 0);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(*saved == a || *saved == b);
  }
}

// A file written before the undo history was kept: opening it adds the column, its saves load with
// no history, and a new write keeps one.
TEST(ClassicSaves, AFileFromBeforeTheHistoryLoadsAndKeepsItFromTheNextWrite) {
  test::TempDir dir;
  const auto path = dir.Path() / kPhotoSaveFile;
  {
    SqliteDatabase db = SqliteDatabase::Open(path, {.create = true});
    ASSERT_TRUE(db.Exec(
        "CREATE TABLE classic_puzzles (source TEXT NOT NULL, picture INTEGER NOT NULL, difficulty INTEGER NOT NULL,"
        " state BLOB NOT NULL, elapsed REAL NOT NULL, helps INTEGER NOT NULL, placed INTEGER NOT NULL,"
        " updated INTEGER NOT NULL, PRIMARY KEY (source, picture))"));
    ASSERT_TRUE(db.Exec(
        "CREATE TABLE photo_puzzles (id INTEGER PRIMARY KEY AUTOINCREMENT, photo TEXT NOT NULL, picture BLOB NOT NULL,"
        " thumbnail BLOB, pieces INTEGER NOT NULL, seed INTEGER NOT NULL, state BLOB NOT NULL, elapsed REAL NOT NULL,"
        " placed INTEGER NOT NULL, updated INTEGER NOT NULL)"));
    SqliteStatement s = db.Prepare(
        "INSERT INTO classic_puzzles (source, picture, difficulty, state, elapsed, helps, placed, updated)"
        " VALUES ('', 2, 0, ?1, 30, 0, 1, 0)");
    s.BindBlob(1, EncodePhotoTable(Table(3, 4, 0.25f)));
    ASSERT_EQ(s.Step(), SqliteStep::Done);
  }
  auto store = PhotoSaveStore::Open(path);
  ASSERT_TRUE(store) << store.Error();
  auto old = (*store)->LoadClassic("", 2);
  ASSERT_TRUE(old) << old.Error();
  EXPECT_EQ(old->table, Table(3, 4, 0.25f));
  EXPECT_TRUE(old->table.history.empty());

  ClassicSave next = *old;
  next.table.history = {1, 2, 3, 4, 5};
  ASSERT_TRUE((*store)->SaveClassic(next));
  auto again = (*store)->LoadClassic("", 2);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->table.history, next.table.history);
  PhotoSave photo{0, "p.jpg", {1, 2}, {}, 12, 7, Table(3, 4, 1), 5};
  photo.table.history = {9, 8, 7};
  auto id = (*store)->Create(photo);
  ASSERT_TRUE(id) << id.Error();
  photo.table.history = {6, 5};
  ASSERT_TRUE((*store)->Update(*id, photo.table, 6));
  auto loaded = (*store)->Load(*id);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->table.history, photo.table.history);
}

}  // namespace
}  // namespace jig
