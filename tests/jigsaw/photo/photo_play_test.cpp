// The own-photo table in a headless scene 2: scatter, drops that place and save, the edge filter,
// zoom about the pointer, and saves that survive a kill and rebuild the same table.
#include "jigsaw/photo/photo_play.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "jigsaw/table/jigsaw_names.h"
#include "jigsaw/photo/photo_autosaver.h"
#include "jigsaw/table/table_camera.h"
#include "jigsaw/table/table_history.h"
#include "jigsaw/photo/photo_save_store.h"
#include "jigsaw/table/free_table.h"
#include "services/sdk/ad_overlay.h"
#include "photo_test_support.h"

namespace jig {
namespace {

using test::PhotoWorld;

using test::DragHome;
using test::Piece;

// Play, save and reload in one pass: the file is read through a second store, so the checks cover
// what reached the disk and not what the play holds in memory.
TEST(PhotoPlay, PiecesScatterAroundTheBoardAndADropHomePlacesAndSaves) {
  test::TempDir dir;
  PhotoWorld w(dir, {.photo = test::WritePhoto(dir, "p.jpg", 800, 600), .pieces = 24});
  ASSERT_TRUE(w.StepUntilPlaying());
  AttachPieces& a = *w.Attach();
  ASSERT_EQ(a.puzzleWidth * a.puzzleHeight, 24);
  EXPECT_NEAR(a.snapMargin, kPhotoSnapFraction * w.Play()->Plan().pieceAspect, 1e-5);
  const Vec2 board = w.Play()->Plan().BoardSize();
  for (int i = 0; i < a.puzzleHeight; ++i) {
    for (int k = 0; k < a.puzzleWidth; ++k) {
      const Vec3 p = Piece(a, i, k)->GetTransform().Position();
      // No part of a piece (knobs reach a third of a piece out) lies over the board.
      EXPECT_TRUE(std::fabs(p.x) > board.x / 2 + 0.8f || std::fabs(p.y) > board.y / 2 + 0.8f) << i << "," << k;
    }
  }

  // Piece and DragHome take the row first, then the column, while piecesArray and
  // initialPiecePosArray are indexed by column first.
  DragHome(w, 1, 2);
  EXPECT_TRUE(Piece(a, 1, 2)->CompareTag(kTagPlacedPiece));
  // The play is the table's host: the placing drop sounds through it.
  EXPECT_EQ(a.host.Get(), w.Play());
  ASSERT_TRUE(w.Play()->placeSound);
  EXPECT_EQ(w.Play()->placeSound->PlayCount(), 1);
  // The flush must come before the file is opened below, or the drop's save could still be
  // waiting.
  w.Play()->FlushSave();
  auto store = PhotoSaveStore::Open(dir.Path() / kPhotoSaveFile);
  ASSERT_TRUE(store);
  auto save = (*store)->Load(w.Play()->saveId);
  ASSERT_TRUE(save) << save.Error();
  EXPECT_EQ(save->table.PlacedCount(), 1);
  // Saved pieces lie row by row. With 6 columns, row 1 and column 2 give 1 * 6 + 2 = 8.
  EXPECT_EQ(save->table.placed[1 * a.puzzleWidth + 2], 1);
  EXPECT_EQ(save->pieces, 24);
  // With the history of the drop, so an undo after a resume takes it back.
  EXPECT_FALSE(save->table.history.empty());
  // The history has to be passed in: a capture without it would differ from the save, which
  // carries the drop's history.
  EXPECT_EQ(save->table, CapturePhotoTable(a, w.Play()->Object().GetComponent<TableHistory>()));
}

// Without dragging: a tap lifts an own-photo piece (picked through the play's own index), a tap on
// its home puts it down there, placed and saved, and undo takes it back.
TEST(PhotoPlay, APieceTappedHomeIsPlacedAndSavedAsADropWouldBe) {
  test::TempDir dir;
  PhotoWorld w(dir, {.photo = test::WritePhoto(dir, "p.jpg", 800, 600), .pieces = 24});
  ASSERT_TRUE(w.StepUntilPlaying());
  AttachPieces& a = *w.Attach();
  // Row 2, column 3, so its home below is initialPiecePosArray[3][2] and its saved index 2 *
  // puzzleWidth + 3.
  SceneObject* piece = Piece(a, 2, 3);
  const Vec3 was = piece->GetTransform().Position();
  // Down and up at the same point with no step between them, so the press never moves and counts
  // as a tap rather than a drag.
  auto tap = [&](Vec3 at) {
    w.t.Down(w.t.ScreenOf(at));
    w.t.Up(w.t.ScreenOf(at));
    w.t.Step(2);
  };
  tap(was);
  ASSERT_EQ(w.Play()->movePieces->Lifted(), piece);
  tap(a.initialPiecePosArray[3][2]);
  EXPECT_EQ(w.Play()->movePieces->Lifted(), nullptr);
  EXPECT_TRUE(piece->CompareTag(kTagPlacedPiece));
  EXPECT_EQ(w.Play()->placeSound->PlayCount(), 1);
  w.Play()->FlushSave();
  auto store = PhotoSaveStore::Open(dir.Path() / kPhotoSaveFile);
  ASSERT_TRUE(store);
  auto save = (*store)->Load(w.Play()->saveId);
  ASSERT_TRUE(save) << save.Error();
  EXPECT_EQ(save->table.placed[2 * a.puzzleWidth + 3], 1);
  auto* history = w.Play()->Object().GetComponent<TableHistory>();
  ASSERT_TRUE(history->Undo());
  EXPECT_TRUE(piece->CompareTag(kTagLoosePiece));
  // Undo returns the piece to where it lay before the first tap, not only to the loose state.
  EXPECT_NEAR(piece->GetTransform().Position().x, was.x, 1e-5f);
  EXPECT_NEAR(piece->GetTransform().Position().y, was.y, 1e-5f);
}

// The filter is checked against an edge rule worked out here from row and column, for every piece,
// then switched off again to see that nothing stays hidden.
TEST(PhotoPlay, TheEdgeFilterHidesExactlyTheLooseInnerPieces) {
  test::TempDir dir;
  PhotoWorld w(dir, {.photo = test::WritePhoto(dir, "p.jpg", 900, 600), .pieces = 48});
  ASSERT_TRUE(w.StepUntilPlaying());
  AttachPieces& a = *w.Attach();
  DragHome(w, 2, 2);  // an inner piece, placed: it stays in view as part of the board
  ASSERT_TRUE(Piece(a, 2, 2)->CompareTag(kTagPlacedPiece));
  w.Play()->ToggleEdgeFilter();
  int hidden = 0;
  for (int i = 0; i < a.puzzleHeight; ++i) {
    for (int k = 0; k < a.puzzleWidth; ++k) {
      const bool edge = i == 0 || k == 0 || i == a.puzzleHeight - 1 || k == a.puzzleWidth - 1;
      const bool shown = Piece(a, i, k)->ActiveInHierarchy();
      EXPECT_EQ(shown, edge || (i == 2 && k == 2)) << i << "," << k;
      hidden += shown ? 0 : 1;
    }
  }
  // All inner pieces less the placed one: a grid of 8 by 6 would hide 6 * 4 - 1 = 23. The total
  // also catches a grid with no inner pieces to test.
  EXPECT_EQ(hidden, (a.puzzleWidth - 2) * (a.puzzleHeight - 2) - 1);
  w.Play()->ToggleEdgeFilter();
  for (int i = 0; i < a.puzzleHeight; ++i) {
    for (int k = 0; k < a.puzzleWidth; ++k) EXPECT_TRUE(Piece(a, i, k)->ActiveInHierarchy());
  }
}

TEST(PhotoPlay, ZoomKeepsTheTablePointUnderThePointer) {
  test::TempDir dir;
  PhotoWorld w(dir, {.photo = test::WritePhoto(dir, "p.jpg", 800, 600), .pieces = 96});
  ASSERT_TRUE(w.StepUntilPlaying());
  auto* view = w.t.world.FindObjectOfType<TableCamera>();
  Camera* cam = Camera::Main(w.t.world);
  // The view is not reset between rounds, so the zooms build on each other: the three factors
  // multiply to 0.92, and each later point starts from an already shifted and scaled view.
  for (const Vec2 screen : {Vec2{540, 960}, Vec2{100, 300}, Vec2{1000, 1800}}) {
    for (const float factor : {1.6f, 0.5f, 1.15f}) {
      const Vec3 before = cam->ScreenToWorldPoint({screen.x, screen.y, 10});
      const float size = cam->orthographicSize;
      view->ZoomAbout(screen, factor);
      const Vec3 after = cam->ScreenToWorldPoint({screen.x, screen.y, 10});
      // The orthographic size is half the visible height, so zooming in divides it: a size of 8 at
      // factor 1.6 becomes 5.
      EXPECT_NEAR(cam->orthographicSize, size / factor, 1e-3);
      EXPECT_NEAR(after.x, before.x, 1e-3);
      EXPECT_NEAR(after.y, before.y, 1e-3);
    }
  }
  // A drag on empty table pans: the point pressed stays under the pointer.
  const Vec2 from{540, 400}, to{700, 600};
  // The zooms above left the view moved and scaled. Fitting it again gives the drag a known start,
  // with empty table under the pressed point; on a piece the drag would move that piece instead.
  w.Play()->FitView();
  const Vec3 g = cam->ScreenToWorldPoint({from.x, from.y, 10});
  w.t.Drag(from, to);
  const Vec3 now = cam->ScreenToWorldPoint({to.x, to.y, 10});
  EXPECT_NEAR(now.x, g.x, 1e-2);
  EXPECT_NEAR(now.y, g.y, 1e-2);
}

// FIT frames every piece between the toolbar and the banner's slot whatever the window's shape.
TEST(PhotoPlay, FitKeepsEveryPieceClearOfTheToolbarAndTheBannerInAnyWindowShape) {
  // Portrait, landscape and square, each with its own folder and world so that no save or view
  // carries over.
  for (const Vec2i screen : {Vec2i{1080, 1920}, Vec2i{1920, 1080}, Vec2i{900, 900}}) {
    SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
    test::TempDir dir;
    PhotoWorld w(dir, {.photo = test::WritePhoto(dir, "p.jpg", 800, 600), .pieces = 150});
    // The window gets its shape before the table is brought up, so the layout and the scatter are
    // already made for it.
    w.t.world.SetScreenSize(screen);
    ASSERT_TRUE(w.StepUntilPlaying());
    SceneObject* fit = w.t.world.Find("Canvas/TopBar/FitButton");
    ASSERT_NE(fit, nullptr);
    ASSERT_TRUE(fit->GetComponent<Button>()->Click());
    w.t.Step();
    const Rect bar = w.t.world.Find("Canvas/TopBar")->GetComponent<UiRect>()->ScreenRect();
    const float scale = w.t.world.Find("Canvas")->GetComponent<Canvas>()->ScaleFactor();
    // The banner's height is in canvas units; the canvas scale turns it into pixels, measured up
    // from the bottom of the window.
    const float bannerTop = static_cast<float>(screen.y) - AdOverlay::kBannerHeight * scale;
    Camera* cam = Camera::Main(w.t.world);
    int pieces = 0;
    for (const SceneObject* piece : w.t.world.FindObjectsWithTag(kTagLoosePiece)) {
      const Rect r = *DrawnRect(*piece);
      // Screen y grows downward while world y grows upward, so a corner's order can flip. Taking
      // min and max of the two corners below makes the checks independent of that.
      const Vec3 a = cam->WorldToScreenPoint({r.x, r.y, 0}), b = cam->WorldToScreenPoint({r.xMax(), r.yMax(), 0});
      EXPECT_GE(std::min(a.y, b.y), bar.yMax() - 0.5f) << piece->Name();
      EXPECT_LE(std::max(a.y, b.y), bannerTop + 0.5f) << piece->Name();
      EXPECT_GE(std::min(a.x, b.x), -0.5f) << piece->Name();
      EXPECT_LE(std::max(a.x, b.x), static_cast<float>(screen.x) + 0.5f) << piece->Name();
      ++pieces;
    }
    // Without this count the loop would also pass if it had met no pieces, or only some of them.
    EXPECT_EQ(pieces, w.Attach()->puzzleWidth * w.Attach()->puzzleHeight);
  }
}

// Holds the first write open by a lock, submits twice more, then lets go. The newest table must
// reach the file, and the one in between may be skipped.
TEST(PhotoAutosave, ADropDuringAWriteIsNotLost) {
  test::TempDir dir;
  auto store = PhotoSaveStore::Open(dir.Path() / kPhotoSaveFile);
  ASSERT_TRUE(store) << store.Error();
  PhotoSave save;
  save.photoPath = "p.jpg";
  save.picture = {1, 2, 3};
  save.pieces = 4;
  // A 2 by 2 table: four positions at the origin, four groups of -1 for pieces joined to nothing,
  // nothing placed and an empty history.
  save.table = {2, 2, std::vector<Vec3>(4), std::vector<int>(4, -1), std::vector<uint8_t>(4, 0), {}};
  const int64_t id = *(*store)->Create(save);

  std::mutex gate;
  // Locked before the saver exists, so its first write is bound to stop at the hook below.
  std::unique_lock hold(gate);
  std::atomic<bool> inWrite = false;
  PhotoAutosaver saver(**store, id);
  // Runs on the saver's own thread just before a write. The flag is raised before the lock is
  // awaited; the other way round, the test's wait for inWrite would never end.
  saver.beforeWrite = [&] {
    inWrite = true;
    std::lock_guard wait(gate);
  };
  PhotoTableState first = save.table, second = save.table, third = save.table;
  first.positions[0] = {1, 0, 0};
  second.positions[0] = {2, 0, 0};
  third.positions[0] = {3, 0, 0};
  third.placed[3] = 1;
  saver.Submit(first, 1);
  while (!inWrite) std::this_thread::yield();
  saver.Submit(second, 2);  // both arrive while the first write is held open
  saver.Submit(third, 3);
  hold.unlock();
  saver.Flush();
  auto loaded = (*store)->Load(id);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->table, third);
  EXPECT_DOUBLE_EQ(loaded->elapsed, 3);
  // One write for the first table and one for the third. The second was replaced while it waited,
  // so three submits make two writes.
  EXPECT_EQ(saver.WritesDone(), 2);
}

// A child process plays and reports its table through a pipe, then is killed with no chance to
// clean up. The parent resumes from the same folder and compares the two tables.
TEST(PhotoAutosave, TheTableSurvivesAKillAndResumesAsItWas) {
  test::TempDir dir;
  const std::string photo = test::WritePhoto(dir, "p.jpg", 800, 600);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // The fork comes before any world or store is made, so the child shares no open save file or
  // worker thread with the parent.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The game: play a little (one piece home, two pieces joined), then wait to be killed.
    close(fds[0]);
    PhotoWorld w(dir, {.photo = photo, .pieces = 24});
    // _exit skips the exit handlers and the buffered output that the child inherited from the test
    // runner; the codes 2 and 3 tell which step failed.
    if (!w.StepUntilPlaying()) _exit(2);
    AttachPieces& a = *w.Attach();
    DragHome(w, 0, 0);
    const Vec3 right = Piece(a, 1, 2)->GetTransform().Position();
    // Drops the left piece beside its right neighbour, 0.02 too far left and 0.01 too low: near
    // enough to join, yet not exact, so the join has to do the aligning.
    w.t.DragWorld(Piece(a, 1, 1)->GetTransform().Position(),
                  right - Vec3{a.distanceBetweenPieces[1][1].right + 0.02f, 0.01f, 0});
    // The save is finished before the table is sent, so once the parent has the bytes the file
    // must already hold the same state.
    w.Play()->FlushSave();
    const std::vector<uint8_t> bytes = EncodePhotoTable(CapturePhotoTable(a));
    const uint32_t n = static_cast<uint32_t>(bytes.size());
    if (write(fds[1], &n, 4) != 4 || write(fds[1], bytes.data(), n) != static_cast<ssize_t>(n)) _exit(3);
    for (;;) pause();
  }
  // With the parent's copy of the write end closed, a child that dies early makes the read return
  // 0 and the test fail instead of hanging.
  close(fds[1]);
  uint32_t n = 0;
  ASSERT_EQ(read(fds[0], &n, 4), 4);
  std::vector<uint8_t> bytes(n);
  size_t got = 0;
  // A pipe may hand over fewer bytes than asked for, so the read goes on until the announced
  // length is complete.
  while (got < n) {
    const ssize_t r = read(fds[0], bytes.data() + got, n - got);
    ASSERT_GT(r, 0);
    got += static_cast<size_t>(r);
  }
  close(fds[0]);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // Confirms that the child was ended by the signal and had not left by itself through one of its
  // _exit calls.
  ASSERT_TRUE(WIFSIGNALED(status));
  const auto killed = DecodePhotoTable(bytes);
  ASSERT_TRUE(killed);
  EXPECT_EQ(killed->PlacedCount(), 1);
  // The joined pair shares group 0; pieces outside any group do not count here.
  EXPECT_TRUE(std::count(killed->groups.begin(), killed->groups.end(), 0) == 2);

  PhotoWorld resumed(dir, {.resume = true, .seed = 0});
  ASSERT_TRUE(resumed.StepUntilPlaying());
  // Both captures leave the history out, so this compares the grid, positions, groups and placed
  // marks.
  EXPECT_EQ(CapturePhotoTable(*resumed.Attach()), *killed);
  EXPECT_EQ(resumed.Attach()->unplacedPieces.size(), 23u);
  // And it plays on: the next piece home is placed and saved.
  DragHome(resumed, 3, 5);
  EXPECT_TRUE(Piece(*resumed.Attach(), 3, 5)->CompareTag(kTagPlacedPiece));
}

TEST(PhotoAutosave, AKillInTheMiddleOfWritingNeverCorruptsTheSave) {
  test::TempDir dir;
  const std::filesystem::path file = dir.Path() / kPhotoSaveFile;
  int64_t id = 0;
  {
    // This store is gone at the end of the block, before the fork, because an SQLite connection
    // must not be carried into a child process.
    auto store = PhotoSaveStore::Open(file);
    PhotoSave save;
    save.picture = {1};
    save.pieces = 1000;
    save.table = {40, 25, std::vector<Vec3>(1000), std::vector<int>(1000, -1), std::vector<uint8_t>(1000, 0), {}};
    id = *(*store)->Create(save);
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = PhotoSaveStore::Open(file);
    PhotoTableState t = {40, 25, std::vector<Vec3>(1000), std::vector<int>(1000, -1), std::vector<uint8_t>(1000, 0), {}};
    for (int round = 1;; ++round) {
      // Each round stamps its number into every position and the elapsed time, so a save mixed
      // from two rounds would show differing values.
      for (Vec3& p : t.positions) p = {static_cast<float>(round), static_cast<float>(-round), 0};
      (*store)->Update(id, t, round);
    }
  }
  // Long enough for the child to open the store and finish at least one round; the kill then lands
  // at an arbitrary point in the writing.
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  auto store = PhotoSaveStore::Open(file);
  ASSERT_TRUE(store) << store.Error();
  auto save = (*store)->Load(id);
  ASSERT_TRUE(save) << save.Error();
  // One whole write, never a mix of two.
  const float round = save->table.positions[0].x;
  // Zero would mean that only the table from Create was there and that no update had been tested.
  EXPECT_GT(round, 0);
  for (const Vec3& p : save->table.positions) {
    EXPECT_EQ(p.x, round);
    EXPECT_EQ(p.y, -round);
  }
  EXPECT_EQ(save->elapsed, round);
}

TEST(PhotoSaveStore, AMangledTableIsRefusedNotRead) {
  PhotoTableState t = {3, 2, std::vector<Vec3>(6, {1, 2, 3}), {-1, 0, 0, -1, 1, 1}, {0, 0, 0, 1, 0, 0}, {}};
  std::vector<uint8_t> bytes = EncodePhotoTable(t);
  // The untouched bytes must decode first, so that each refusal below can only come from the one
  // change made to them.
  ASSERT_EQ(DecodePhotoTable(bytes), t);
  std::vector<uint8_t> shortened(bytes.begin(), bytes.end() - 1);
  EXPECT_FALSE(DecodePhotoTable(shortened));
  std::vector<uint8_t> badGroup = bytes;
  // The group follows 12 bytes of header and the piece's x, y and z at 4 bytes each.
  badGroup[12 + 12] = 0x7F;  // first piece's group: far out of range
  EXPECT_FALSE(DecodePhotoTable(badGroup));
  std::vector<uint8_t> huge = bytes;
  huge[4] = 0xFF, huge[5] = 0xFF;  // columns 65535
  EXPECT_FALSE(DecodePhotoTable(huge));
}

}  // namespace
}  // namespace jig

namespace jig {
namespace {

TEST(PhotoPlay, ARefusedPhotoShowsItsMessageAndBuildsNothing) {
  test::TempDir dir;
  // The name ends in .jpg but the content is two letters, so the refusal has to come from reading
  // the bytes.
  test::PhotoWorld w(dir, {.photo = test::WriteBytes(dir, "notes.jpg", {'h', 'i'}), .pieces = 24});
  // No table will come up, so the test takes a fixed number of steps instead of StepUntilPlaying.
  w.t.Step(3);
  EXPECT_EQ(w.Attach(), nullptr);
  EXPECT_EQ(w.t.world.FindWithTag(kTagPuzzleRoot), nullptr);
  SceneObject* panel = w.t.world.Find("Canvas/PhotoMessage");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->ActiveInHierarchy());
  EXPECT_EQ(w.t.world.Find("Canvas/PhotoMessage/Card/Message")->GetComponent<Text>()->text,
            "The file is not a JPEG or PNG picture.");
  EXPECT_TRUE(w.t.log.ContainsAny("Photo puzzle: The file is not a JPEG or PNG picture."));
}

TEST(PhotoSaveStore, ADamagedFileIsMovedAsideAndANewOneMade) {
  test::TempDir dir;
  const std::filesystem::path file = dir.Path() / kPhotoSaveFile;
  test::WriteBytes(dir, kPhotoSaveFile, std::vector<uint8_t>(4096, 0x5A));
  auto store = PhotoSaveStore::Open(file);
  ASSERT_TRUE(store) << store.Error();
  EXPECT_TRUE((*store)->List().empty());
  int aside = 0;
  // The full name of the moved file is not known here, so it is found by its start: rfind at
  // position 0 matches only a prefix.
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
    if (e.path().filename().string().rfind(std::string(kPhotoSaveFile) + ".damaged-", 0) == 0) ++aside;
  }
  EXPECT_EQ(aside, 1);
}

}  // namespace
}  // namespace jig
