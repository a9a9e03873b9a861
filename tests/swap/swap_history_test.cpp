// Undo and redo of the swap puzzle's swaps, on the staged 2 × 3 level.
#include "swap/swap_history.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/input/keyboard.h"
#include "scenarios/game_test_world.h"
#include "scenarios/swap_scenarios.h"
#include "swap/puzzle_single_piece.h"
#include "swap/puzzles_group.h"

namespace jig {
namespace {

using test::GameTestWorld;

struct PieceState {
  Vec2i cell;
  Vec3 position;
  bool placed;
  // The cell and placed flag must match exactly, but positions may differ by less than 1e-5 in
  // length, so float rounding from moving a piece away and back does not fail a comparison.
  bool operator==(const PieceState& o) const {
    return cell == o.cell && placed == o.placed && (position - o.position).Length() < 1e-5f;
  }
};

// Two boards compare index by index, so they match only if test::Pieces lists the pieces in the
// same order both times.
std::vector<PieceState> Board(const PuzzleStage& stage) {
  std::vector<PieceState> out;
  for (PuzzleSinglePiece* p : test::Pieces(stage)) {
    out.push_back({p->currentGridPos, p->GetTransform().Position(), p->IsInRightPlace()});
  }
  return out;
}

// Swaps among the unplaced pieces, each waited out: the first with each later one in turn.
int SwapAround(GameTestWorld& t, const PuzzleStage& stage, int swaps) {
  int made = 0;
  const std::vector<PuzzleSinglePiece*> pieces = test::Pieces(stage);
  for (size_t i = 1; i < pieces.size() && made < swaps; ++i) {
    PuzzleSinglePiece* a = nullptr;
    for (PuzzleSinglePiece* p : pieces) {
      // Once a is set, later pieces leave it alone. Placed flags are read afresh on each pass,
      // since an earlier swap may have sent a piece home.
      if (!p->IsInRightPlace() && p != pieces[i]) a = a ? a : p;
    }
    if (!a || pieces[i]->IsInRightPlace()) continue;
    if (a->Swap(*pieces[i], false)) ++made;
    t.StepSeconds(0.3f);
  }
  return made;
}

TEST(SwapHistoryTest, UndoingEverySwapGivesTheShuffleAndRedoingGivesTheLastBoard) {
  GameTestWorld t;
  PuzzleStage stage = test::BuildSquareLevel2x3(t.world);
  t.StepSeconds(0.3f);
  const std::vector<PieceState> first = Board(stage);
  const int made = SwapAround(t, stage, 3);
  // Placed pieces are skipped and Swap may refuse, so fewer than three can be made. Two give each
  // redo key below a step to redo; with three, the loop after them redoes the last.
  ASSERT_GE(made, 2);
  ASSERT_FALSE(stage.group->Solved());
  const std::vector<PieceState> last = Board(stage);
  const int moves = stage.group->MovesUsed();
  ASSERT_EQ(stage.group->History().UndoSteps(), static_cast<size_t>(made));

  int undone = 0;
  while (stage.group->Undo()) ++undone;
  EXPECT_EQ(undone, made);
  EXPECT_EQ(Board(stage), first);
  // Keys do the same: Ctrl+Shift+Z and Ctrl+Y redo.
  Keyboard& keys = Keyboard::Of(t.world);
  keys.QueueKey("ctrl+shift+Z");
  t.Step();
  keys.QueueKey("ctrl+Y");
  t.Step();
  while (stage.group->Redo()) {}
  EXPECT_EQ(Board(stage), last);
  EXPECT_EQ(stage.group->MovesUsed(), moves) << "the moves used stay counted";
  keys.QueueKey("ctrl+Z");
  t.Step();
  // Everything was redone before this key, so a single undo leaves exactly one step to redo.
  EXPECT_EQ(stage.group->History().RedoSteps(), 1u);
}

TEST(SwapHistoryTest, UndoIsRefusedOnceThePuzzleIsSolved) {
  GameTestWorld t;
  PuzzleStage stage = test::BuildSquareLevel2x3(t.world);
  ASSERT_GT(test::SolveByDragging(t, stage), 0);
  t.StepSeconds(0.5f);
  ASSERT_TRUE(stage.group->Solved());
  // With steps still recorded, the refusal below cannot come from an empty history.
  ASSERT_GT(stage.group->History().UndoSteps(), 0u);
  const std::vector<PieceState> solved = Board(stage);
  EXPECT_FALSE(stage.group->Undo());
  Keyboard::Of(t.world).QueueKey("ctrl+Z");
  t.Step();
  EXPECT_EQ(Board(stage), solved);
}

}  // namespace
}  // namespace jig
