// Which puzzle --resume continues and what it says when it cannot; a photo too thin for its pieces
// is refused before any save is made.
#include "jigsaw/photo/photo_resume.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/sqlite_database.h"
#include "engine/ui/text.h"
#include "jigsaw/table/jigsaw_names.h"
#include "photo_test_support.h"
#include "support/unprivileged.h"

namespace jig {
namespace {

namespace fs = std::filesystem;
using test::DragHome;
using test::PhotoWorld;

std::string Shown(PhotoWorld& w) {
  SceneObject* message = w.t.world.Find("Canvas/PhotoMessage/Card/Message");
  return message ? message->GetComponent<Text>()->text : std::string();
}

// Plays a photo until one piece is home and leaves, as the Back button does; the save's id.
int64_t PlayAndLeave(const test::TempDir& dir, const std::string& name, int w, int h) {
  PhotoWorld world(dir, {.photo = test::WritePhoto(dir, name, w, h), .pieces = 24});
  EXPECT_TRUE(world.StepUntilPlaying());
  DragHome(world, 0, 0);
  world.Play()->FlushSave();
  return world.Play()->saveId;
}

TEST(PhotoResume, AThinPhotoIsRefusedWithItsReasonAndNothingIsSaved) {
  test::TempDir dir;
  for (const auto& [w, h] : {std::pair{16, 1600}, {1600, 16}}) {
    PhotoWorld world(dir, {.photo = test::WritePhoto(dir, "thin.jpg", w, h), .pieces = 24});
    world.t.Step(3);
    EXPECT_EQ(world.Attach(), nullptr);
    EXPECT_EQ(world.t.world.FindWithTag(kTagPuzzleRoot), nullptr);
    EXPECT_EQ(Shown(world), "This photo is too long and thin to cut into 24 pieces; choose more pieces.");
  }
  auto store = PhotoSaveStore::Open(dir.Path() / kPhotoSaveFile);
  ASSERT_TRUE(store);
  EXPECT_TRUE((*store)->List().empty());
}

TEST(PhotoResume, AnUnreadableNewestSaveFallsBackToTheNewestGoodOne) {
  test::TempDir dir;
  const int64_t older = PlayAndLeave(dir, "older.jpg", 800, 600);
  const int64_t newer = PlayAndLeave(dir, "newer.jpg", 600, 800);
  ASSERT_NE(older, newer);
  {
    SqliteDatabase db = SqliteDatabase::Open(dir.Path() / kPhotoSaveFile);
    ASSERT_TRUE(db.Exec("UPDATE photo_puzzles SET state = x'00', updated = updated + 100 WHERE id = " +
                        std::to_string(newer)));
  }
  PhotoWorld resumed(dir, {.resume = true, .seed = 0});
  ASSERT_TRUE(resumed.StepUntilPlaying());
  EXPECT_EQ(resumed.Play()->saveId, older);
  EXPECT_EQ(resumed.Attach()->unplacedPieces.size(), 23u);
  EXPECT_TRUE(resumed.t.log.ContainsAny("the newest save cannot be continued"));

  // With no good save left, the newest one's own reason is given.
  {
    SqliteDatabase db = SqliteDatabase::Open(dir.Path() / kPhotoSaveFile);
    ASSERT_TRUE(db.Exec("DELETE FROM photo_puzzles WHERE id = " + std::to_string(older)));
  }
  PhotoWorld refused(dir, {.resume = true, .seed = 0});
  refused.t.Step(3);
  EXPECT_EQ(Shown(refused), "The saved puzzle cannot be continued: the saved table is unreadable.");
}

TEST(PhotoResume, EachRefusalNamesItsReason) {
  {
    test::TempDir dir;
    PhotoWorld none(dir, {.resume = true, .seed = 0});
    none.t.Step(3);
    EXPECT_EQ(Shown(none), kNoPuzzleToContinue);
  }
  {
    test::TempDir dir;
    test::WriteBytes(dir, kPhotoSaveFile, std::vector<uint8_t>(4096, 0x5A));
    PhotoWorld damaged(dir, {.resume = true, .seed = 0});
    damaged.t.Step(3);
    EXPECT_EQ(Shown(damaged), "The saved puzzles were damaged and have been set aside; there is no puzzle to continue.");
  }
  {
    // A data folder the game may not write: the saves cannot be opened, which is not "no puzzle".
    test::TempDir dir;
    PlayAndLeave(dir, "p.jpg", 800, 600);
    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::error_code ec;
      fs::permissions(dir.Path() / (std::string(kPhotoSaveFile) + suffix),
                      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, ec);
    }
    const int code = test::RunWherePermissionsBind([&] {
      PhotoWorld readOnly(dir, {.resume = true, .seed = 0});
      readOnly.t.Step(3);
      const std::string shown = Shown(readOnly);
      if (readOnly.Attach() && shown.empty()) return 0;  // read as it is: also fine
      return shown.rfind("The saved puzzles cannot be opened: ", 0) == 0 ? 0 : 1;
    });
    fs::permissions(dir.Path(), fs::perms::owner_all);
    EXPECT_EQ(code, 0);
  }
}

}  // namespace
}  // namespace jig
