// Saves that fail: a disk that fills up mid-play, a save file that is a folder or another program's
// database. The player is told once on screen, plays on, and nothing is lost once writing works again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/io/settings.h"
#include "engine/io/sqlite_database.h"
#include "engine/run/notices.h"
#include "jigsaw/photo/photo_save_store.h"
#include "jigsaw/photo/photo_save_trouble.h"
#include "jigsaw/table/table_history.h"
#include "photo_test_support.h"
#include "support/small_disk.h"

namespace jig {
namespace {

using test::DragHome;
using test::PhotoWorld;

// Counts exact matches among all notices posted so far, so a repeated notice shows up as 2.
int TimesPosted(PhotoWorld& w, const std::string& text) {
  const auto& posted = Notices::Of(w.t.world).Posted();
  return static_cast<int>(std::count(posted.begin(), posted.end(), text));
}

TEST(PhotoSaveFailure, AFullDiskIsToldOnceAndNothingIsLostOnceSpaceIsFreed) {
  test::TempDir dir;
  // 4 << 20 is 4,194,304 bytes, or 4 MiB: room for the photo and the first save, yet quick to
  // fill.
  test::SmallDisk disk(dir.Path(), 4 << 20);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  PhotoWorld w(dir, {.photo = test::WritePhoto(dir, "p.jpg", 800, 600), .pieces = 24});
  ASSERT_TRUE(w.StepUntilPlaying());
  // The save's row exists before the disk fills, so this test covers failing updates; the next one
  // covers a failing creation.
  ASSERT_NE(w.Play()->saveId, 0);

  disk.Fill();
  const int homes[][2] = {{0, 0}, {1, 2}, {2, 3}};
  for (const auto& h : homes) {
    DragHome(w, h[0], h[1]);
    // Flushing after each drop forces three separate failed writes, and the step lets the play
    // react to each one. Otherwise a single notice would prove nothing about repeats.
    w.Play()->FlushSave();
    w.t.Step();
  }
  EXPECT_EQ(TimesPosted(w, kSaveDiskFullText), 1);
  EXPECT_TRUE(w.t.log.ContainsAny("database or disk is full"));

  // Space comes back: the next drop writes the whole table, the three drops above included.
  disk.Free();
  DragHome(w, 3, 5);
  w.Play()->FlushSave();
  auto store = PhotoSaveStore::Open(dir.Path() / kPhotoSaveFile);
  ASSERT_TRUE(store) << store.Error();
  auto save = (*store)->Load(w.Play()->saveId);
  ASSERT_TRUE(save) << save.Error();
  // Three drops made on the full disk and one after it: each save writes the whole table, so one
  // good write recovers them all.
  EXPECT_EQ(save->table.PlacedCount(), 4);
  EXPECT_EQ(save->table, CapturePhotoTable(*w.Attach(), w.Play()->Object().GetComponent<TableHistory>()));
}

TEST(PhotoSaveFailure, AGameStartedOnAFullDiskSavesThePuzzleAtTheFirstDropAfterSpaceIsFreed) {
  test::TempDir dir;
  test::SmallDisk disk(dir.Path(), 4 << 20);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  // Written before the disk is filled, since the photo lies on that same disk.
  const std::string photo = test::WritePhoto(dir, "p.jpg", 800, 600);
  disk.Fill();
  PhotoWorld w(dir, {.photo = photo, .pieces = 24});
  ASSERT_TRUE(w.StepUntilPlaying());
  // An id of 0 means that no save row has been made yet. Play starts all the same, and the first
  // drop after space returns creates the row.
  EXPECT_EQ(w.Play()->saveId, 0);
  w.t.Step();
  EXPECT_EQ(TimesPosted(w, kSaveDiskFullText), 1);
  disk.Free();
  DragHome(w, 0, 0);
  w.Play()->FlushSave();
  ASSERT_NE(w.Play()->saveId, 0);
  auto store = PhotoSaveStore::Open(dir.Path() / kPhotoSaveFile);
  ASSERT_TRUE(store);
  auto save = (*store)->Load(w.Play()->saveId);
  ASSERT_TRUE(save) << save.Error();
  EXPECT_EQ(save->table.PlacedCount(), 1);
  // The row made late must hold the picture as well as the table.
  EXPECT_FALSE(save->picture.empty());
}

// Each case puts something unusable at the save file's path before the game starts. The notice
// comes once at the start, and a later drop neither repeats it nor is refused.
TEST(PhotoSaveFailure, ASaveFileThatCannotBeUsedIsToldAndPlayGoesOn) {
  struct Case {
    const char* name;
    void (*make)(const std::filesystem::path&);
  };
  const Case cases[] = {
      {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
      {"another schema",
       [](const std::filesystem::path& p) {
         SqliteDatabase db = SqliteDatabase::Open(p);
         // The table has the name the store uses but other columns, so the file is a sound
         // database that still cannot take a save.
         ASSERT_TRUE(db.Exec("CREATE TABLE photo_puzzles (name TEXT)"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    c.make(dir.Path() / kPhotoSaveFile);
    PhotoWorld w(dir, {.photo = test::WritePhoto(dir, "p.jpg", 800, 600), .pieces = 24});
    ASSERT_TRUE(w.StepUntilPlaying());
    w.t.Step();
    EXPECT_EQ(TimesPosted(w, kSaveFailedText), 1);
    DragHome(w, 0, 0);
    w.Play()->FlushSave();
    w.t.Step();
    EXPECT_EQ(TimesPosted(w, kSaveFailedText), 1);
    // 24 pieces less the one dropped home: the drop counts on the table even though it cannot be
    // saved.
    EXPECT_EQ(w.Attach()->unplacedPieces.size(), 23u);
  }
}

TEST(PhotoSaveFailure, TheToastSpeaksTheTablesLanguageAndTellsAFullDiskApart) {
  // The kind of trouble is read from the error's text, so only the wording for a full disk gives
  // DiskFull; the other two fall under CannotWrite.
  EXPECT_EQ(ClassifySaveError("saving the table: database or disk is full"), SaveTrouble::DiskFull);
  EXPECT_EQ(ClassifySaveError("saving the table: disk I/O error"), SaveTrouble::CannotWrite);
  EXPECT_EQ(ClassifySaveError("saving the table: attempt to write a readonly database"), SaveTrouble::CannotWrite);
  test::TempDir dir;
  PhotoWorld w(dir, {.photo = test::WritePhoto(dir, "p.jpg", 800, 600), .pieces = 24});
  ASSERT_TRUE(w.StepUntilPlaying());
  EXPECT_EQ(SaveTroubleText(SaveTrouble::CannotWrite, w.Play()->wordsFor), kSaveFailedText);
  Settings german;
  ASSERT_TRUE(german.MergeText(R"({"device": {"language": "German"}})", "test"));
  // The same wordsFor gives English before this line and German after it, so the language is
  // looked up at each call and not fixed when the table starts.
  EngineContext::Of(w.t.world).settings = &german;
  EXPECT_EQ(SaveTroubleText(SaveTrouble::DiskFull, w.Play()->wordsFor),
            "Der Fortschritt wird nicht gespeichert: Der Speicher ist voll.");
}

}  // namespace
}  // namespace jig
