// TableHistory on the 4-row puzzle of the scene's templates, played through the pointer.
#include "jigsaw/table/table_history.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/keyboard.h"
#include "jigsaw/panels/control_ui.h"
#include "jigsaw/table/attach_pieces.h"
#include "jigsaw/table/jigsaw_names.h"
#include "jigsaw/table/move_pieces.h"
#include "scenarios/jigsaw_scenarios.h"

namespace jig {
namespace {

using test::GameTestWorld;
using test::JigsawStage;
using test::PieceAt;
using test::ShadowShown;

class TableHistoryTest : public ::testing::Test {
 protected:
  GameTestWorld t;
  JigsawStage s = test::BuildJigsawStage(t, 0);
  TableHistory* history = s.controller->AddComponent<TableHistory>();

  Vec3 Pos(SceneObject* o) const { return o->GetTransform().Position(); }
  TableSnapshot Table() const { return CaptureTable(*s.attach); }

  // Tables alike: groups and placed flags exactly, positions to 1e-5, and tags and shadows to match.
  void ExpectTable(const TableSnapshot& want) {
    const TableSnapshot got = Table();
    EXPECT_EQ(got.groups, want.groups);
    EXPECT_EQ(got.placed, want.placed);
    ASSERT_EQ(got.positions.size(), want.positions.size());
    for (size_t n = 0; n < got.positions.size(); ++n) {
      EXPECT_NEAR(got.positions[n].x, want.positions[n].x, 1e-5f) << n;
      EXPECT_NEAR(got.positions[n].y, want.positions[n].y, 1e-5f) << n;
      EXPECT_NEAR(got.positions[n].z, want.positions[n].z, 1e-5f) << n;
    }
    size_t loose = 0;
    for (int i = 0; i < s.attach->puzzleHeight; ++i) {
      for (int k = 0; k < s.attach->puzzleWidth; ++k) {
        SceneObject* piece = s.attach->piecesArray[k][i];
        const bool placed = want.placed[static_cast<size_t>(i) * s.attach->puzzleWidth + k] != 0;
        EXPECT_EQ(piece->Tag(), placed ? kTagPlacedPiece : kTagLoosePiece);
        EXPECT_EQ(ShadowShown(piece), !placed);
        loose += placed ? 0 : 1;
      }
    }
    EXPECT_EQ(s.attach->unplacedPieces.size(), loose);
  }

  // Drops that join, move a group, place a piece, a help and a lone drop: five steps.
  void PlayScript() {
    SceneObject* a = PieceAt(s, 2, 0);
    SceneObject* b = PieceAt(s, 2, 1);
    SceneObject* c = PieceAt(s, 0, 0);
    t.DragWorld(Pos(b), Pos(a) + Vec3{s.attach->distanceBetweenPieces[0][2].right + 0.03f, 0.02f, 0});
    ASSERT_EQ(a->GetTransform().Parent(), b->GetTransform().Parent());
    t.DragWorld(Pos(a), {-1.0f, 1.0f, 0});
    t.DragWorld(Pos(c), s.attach->initialPiecePosArray[0][0] + Vec3{0.02f, -0.02f, 0});
    ASSERT_EQ(c->Tag(), kTagPlacedPiece);
    s.ui->SortRemainingPieces();
    t.StepSeconds(0.5f);
    SceneObject* d = PieceAt(s, 3, 2);
    t.DragWorld(Pos(d), {1.4f, 1.2f, 0});
  }
};

TEST_F(TableHistoryTest, UndoingAScriptedGameGivesTheFirstTableAndRedoingGivesTheLast) {
  SceneObject* a = PieceAt(s, 2, 0);
  SceneObject* b = PieceAt(s, 2, 1);
  // The pieces the script picks lie apart, so each press picks exactly its piece.
  a->GetTransform().SetPosition({-1.2f, 3.6f, -0.001f});
  b->GetTransform().SetPosition({1.2f, 3.6f, -0.002f});
  PieceAt(s, 0, 0)->GetTransform().SetPosition({0, 2.6f, -0.003f});
  PieceAt(s, 3, 2)->GetTransform().SetPosition({1.4f, 2.6f, -0.004f});
  const TableSnapshot first = Table();
  PlayScript();
  const TableSnapshot last = Table();
  ASSERT_EQ(history->UndoSteps(), 5u);

  while (history->Undo()) {}
  ExpectTable(first);
  EXPECT_EQ(history->RedoSteps(), 5u);
  // The rebuilt table plays on: the pair joined again by a drop.
  while (history->Redo()) {}
  ExpectTable(last);
  EXPECT_EQ(a->GetTransform().Parent(), b->GetTransform().Parent());
  EXPECT_EQ(a->GetTransform().Parent()->Object().Name(), kGroupName);

  // Back one step; a new drop forgets what could be redone.
  ASSERT_TRUE(history->Undo());
  t.DragWorld(Pos(PieceAt(s, 1, 1)), {1.0f, 1.6f, 0});
  EXPECT_FALSE(history->CanRedo());
  EXPECT_EQ(history->UndoSteps(), 5u);
}

TEST_F(TableHistoryTest, APressWithoutAMoveIsNoStepAndUndoWaitsForTheHandAndTheGlides) {
  SceneObject* a = PieceAt(s, 1, 2);
  a->GetTransform().SetPosition({-1.2f, 3.6f, -0.001f});
  // A tap lifts it and a second puts it back: no step.
  for (int tap = 0; tap < 2; ++tap) {
    t.Down(t.ScreenOf(Pos(a)));
    t.Step();
    t.Up(t.ScreenOf(Pos(a)));
    t.Step();
    EXPECT_FALSE(history->Undo()) << "a lifted piece is not undone under the hand";
  }
  EXPECT_FALSE(s.move->isSelected);
  EXPECT_EQ(history->UndoSteps(), 0u);

  t.DragWorld(Pos(a), {-1.0f, 1.5f, 0});
  t.Down(t.ScreenOf(Pos(a)));
  t.Step();
  EXPECT_FALSE(history->Undo()) << "a held piece is not undone under the hand";
  t.Move(t.ScreenOf({-1.0f, 1.0f, 0}));
  t.Step();
  t.Up(t.ScreenOf({-1.0f, 1.0f, 0}));
  t.Step();
  s.ui->SortRemainingPieces();
  t.Step();
  EXPECT_FALSE(history->Undo()) << "the help's glides are still under way";
  t.StepSeconds(0.5f);
  EXPECT_TRUE(history->Undo());
}

TEST_F(TableHistoryTest, CtrlZUndoesAndCtrlShiftZOrCtrlYRedoes) {
  SceneObject* a = PieceAt(s, 1, 2);
  a->GetTransform().SetPosition({-1.2f, 3.6f, -0.001f});
  const TableSnapshot first = Table();
  t.DragWorld(Pos(a), {-1.0f, 1.5f, 0});
  const TableSnapshot moved = Table();
  Keyboard& keys = Keyboard::Of(t.world);
  keys.QueueKey("ctrl+Z");
  t.Step();
  ExpectTable(first);
  keys.QueueKey("ctrl+shift+Z");
  t.Step();
  ExpectTable(moved);
  keys.QueueKey("ctrl+Z");
  t.Step();
  keys.QueueKey("ctrl+Y");
  t.Step();
  ExpectTable(moved);
  keys.QueueKey("Z");  // without Ctrl: typing, not undo
  t.Step();
  ExpectTable(moved);
}

TEST_F(TableHistoryTest, KeepsTwoHundredStepsAndNothingOnceComplete) {
  SceneObject* a = PieceAt(s, 1, 2);
  for (int n = 0; n < 210; ++n) {
    history->BeginStep();
    a->GetTransform().SetPosition({-1.0f + 0.005f * static_cast<float>(n), 1.5f, -0.001f});
    history->EndStep();
  }
  EXPECT_GE(history->UndoSteps(), 200u);
  int undone = 0;
  while (undone < 200 && history->Undo()) ++undone;
  EXPECT_EQ(undone, 200);

  s.attach->completed = true;
  EXPECT_FALSE(history->CanUndo());
  EXPECT_FALSE(history->Redo());
}

// What a save keeps and a resume takes up: every step, undo and redo, on the table as it was saved;
// bytes that do not fit the table leave no history rather than a wrong one.
TEST_F(TableHistoryTest, TheSavedStepsComeBackOnTheResumedTable) {
  const TableSnapshot first = Table();
  SceneObject* a = PieceAt(s, 1, 2);
  SceneObject* b = PieceAt(s, 3, 1);
  for (int n = 0; n < 230; ++n) {
    history->BeginStep();
    (n % 2 ? a : b)->GetTransform().SetPosition({-1.0f + 0.005f * static_cast<float>(n), 1.5f, -0.001f});
    history->EndStep();
  }
  const TableSnapshot last = Table();
  for (int n = 0; n < 20; ++n) ASSERT_TRUE(history->Undo());
  const std::vector<uint8_t> bytes = history->Saved();

  history->Clear();
  ASSERT_TRUE(history->Resume(bytes));
  EXPECT_EQ(history->UndoSteps(), 210u);
  EXPECT_EQ(history->RedoSteps(), 20u);
  while (history->Undo()) {}
  ExpectTable(first);
  while (history->Redo()) {}
  ExpectTable(last);
  // Bytes cut short: no history at all rather than part of one.
  EXPECT_FALSE(history->Resume(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)));
  EXPECT_EQ(history->UndoSteps(), 0u);
  EXPECT_FALSE(history->Resume({}));
}

}  // namespace
}  // namespace jig
