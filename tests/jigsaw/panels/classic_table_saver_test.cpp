// The classic puzzle in progress on the real scene 2: saved after a drop, kept by "continue later",
// marked on the pack list and opened from there where it was (pieces, groups, placed ones, time,
// helps); "abandon" and a finished puzzle remove the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/run/notices.h"
#include "engine/ui/image.h"
#include "jigsaw/panels/classic_table_saver.h"
#include "jigsaw/panels/control_ui.h"
#include "jigsaw/photo/photo_puzzle.h"
#include "jigsaw/photo/photo_save_store.h"
#include "jigsaw/photo/photo_save_trouble.h"
#include "jigsaw/table/attach_pieces.h"
#include "jigsaw/table/table_history.h"
#include "scenarios/classic_table.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

namespace jig {
namespace {

AttachPieces& Attach(test::ClassicTable& s) { return *s.ui->newPuzzle->GetComponent<AttachPieces>(); }

bool Marked(test::ClassicTable& s, int picture) {
  Image* border = s.ui->buttonBorders[static_cast<size_t>(picture)].Get();
  Transform* mark = border ? border->GetTransform().Find("InProgress") : nullptr;
  return mark && mark->Object().ActiveSelf();
}

// Drags the first loose piece a little to the side: the table changes without placing anything.
void NudgeAPiece(test::ClassicTable& s) {
  SceneObject* piece = Attach(s).unplacedPieces.front().Get();
  const Vec3 at = piece->GetTransform().Position();
  s.t.DragWorld(at, {at.x + 0.4f, at.y - 0.3f, at.z});
}

std::vector<ClassicSave> SavedPuzzles(const test::TempDir& dir) {
  auto store = PhotoSaveStore::Open(dir.Path() / kPhotoSaveFile);
  std::vector<ClassicSave> out;
  for (int picture : (*store)->ClassicInProgress("")) out.push_back(*(*store)->LoadClassic("", picture));
  return out;
}

TEST(ClassicTableSaver, ContinueLaterKeepsThePuzzleAndThePackListOpensItWhereItWas) {
  test::TempDir dir;
  test::ClassicTable s(1, {540, 960}, std::make_shared<Texture>(8, 12, Rgba8{90, 120, 150, 255}), dir.Path().string());
  s.ui->TexturaABoton(0, s.ui->imageDownloadScript->puzzleImageList[0]);
  s.ui->SortRemainingPieces();
  s.t.StepSeconds(0.5f);
  NudgeAPiece(s);
  s.t.StepSeconds(2);
  const PhotoTableState before = CapturePhotoTable(Attach(s), s.ui->Object().GetComponent<TableHistory>());
  const double played = s.t.world.GetTime().time - s.ui->startingTime;

  s.ui->VerifyButton("Menu");
  ASSERT_TRUE(s.ui->seguroMenu->ActiveSelf());
  s.ui->ContinueLater();
  s.t.Step();
  EXPECT_FALSE(s.ui->newPuzzle);
  EXPECT_TRUE(s.ui->panelMain->ActiveSelf());
  EXPECT_FALSE(s.ui->seguroMenu->ActiveSelf());
  EXPECT_TRUE(Marked(s, 0));
  const std::vector<ClassicSave> saved = SavedPuzzles(dir);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].difficulty, 1);
  EXPECT_EQ(saved[0].table, before);
  EXPECT_NEAR(saved[0].elapsed, played, 0.1);
  EXPECT_EQ(saved[0].helpsUsed, kHelpSort);

  s.t.StepSeconds(5);  // time away from the puzzle does not count
  s.ui->OpenPicture(0);
  s.t.Step(2);
  ASSERT_TRUE(s.ui->newPuzzle);
  EXPECT_TRUE(s.ui->panelInGame->ActiveSelf());
  // With its undo history taken up again.
  EXPECT_EQ(CapturePhotoTable(Attach(s), s.ui->Object().GetComponent<TableHistory>()), before);
  EXPECT_NEAR(s.t.world.GetTime().time - s.ui->startingTime, played, 0.2);
  EXPECT_EQ(s.ui->helpsUsed, kHelpSort);
  s.t.StepSeconds(0.6f);
  EXPECT_TRUE(s.move->isPuzzlePlaying);
  EXPECT_EQ(s.move->attachPieces.Get(), &Attach(s));
}

TEST(ClassicTableSaver, AbandoningOrFinishingThePuzzleRemovesItsSave) {
  test::TempDir dir;
  {
    test::ClassicTable s(0, {540, 960}, std::make_shared<Texture>(8, 12, Rgba8{90, 120, 150, 255}),
                         dir.Path().string());
    s.ui->TexturaABoton(0, s.ui->imageDownloadScript->puzzleImageList[0]);
    NudgeAPiece(s);
    s.t.Step(2);
    s.ui->tableSaver->Flush();
    ASSERT_EQ(SavedPuzzles(dir).size(), 1u);
    s.ui->VerifyButton("Menu");
    s.ui->VolverDesdePuzzle(true);  // abandon
    s.t.Step();
    EXPECT_TRUE(SavedPuzzles(dir).empty());
    EXPECT_FALSE(Marked(s, 0));
    EXPECT_TRUE(s.ui->panelSelection->ActiveSelf());
    s.ui->OpenPicture(0);  // nothing to continue: the difficulty selection
    EXPECT_TRUE(s.ui->panelSelection->ActiveSelf());
    EXPECT_FALSE(s.ui->newPuzzle);
  }
  {
    test::ClassicTable s(0, {540, 960}, std::make_shared<Texture>(8, 12, Rgba8{90, 120, 150, 255}),
                         dir.Path().string());
    NudgeAPiece(s);
    s.t.Step(2);
    s.ui->tableSaver->Flush();
    ASSERT_EQ(SavedPuzzles(dir).size(), 1u);
    AttachPieces& attach = Attach(s);
    for (int k = 0; k < attach.puzzleWidth; ++k) {
      for (int i = 0; i < attach.puzzleHeight; ++i) attach.piecesArray[k][i]->GetTransform().SetPosition(attach.initialPiecePosArray[k][i]);
    }
    attach.SnapPieceToGrid();
    attach.CheckIfCompleted();
    EXPECT_TRUE(s.ui->panelComplete->ActiveSelf());
    EXPECT_TRUE(SavedPuzzles(dir).empty());
  }
}

}  // namespace
}  // namespace jig

namespace jig {
namespace {

// The own-photo saves' trouble toast tells a classic player too, once, and the next drop after space
// comes back writes the whole table.
TEST(ClassicTableSaver, AFullDiskIsToldOnceAndTheNextDropAfterSpaceIsFreedSavesTheTable) {
  test::TempDir dir;
  test::SmallDisk disk(dir.Path(), 4 << 20);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  test::ClassicTable s(2, {540, 960}, std::make_shared<Texture>(8, 12, Rgba8{90, 120, 150, 255}), dir.Path().string());
  s.ui->tableSaver->Flush();
  disk.Fill();
  for (int drop = 0; drop < 3; ++drop) {
    NudgeAPiece(s);
    s.ui->tableSaver->Flush();
    s.t.Step();
  }
  const auto& posted = Notices::Of(s.t.world).Posted();
  EXPECT_EQ(std::count(posted.begin(), posted.end(), std::string(kSaveDiskFullText)), 1);

  disk.Free();
  NudgeAPiece(s);
  s.ui->tableSaver->Flush();
  const std::vector<ClassicSave> saved = SavedPuzzles(dir);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].table, CapturePhotoTable(Attach(s), s.ui->Object().GetComponent<TableHistory>()));
}

}  // namespace
}  // namespace jig
