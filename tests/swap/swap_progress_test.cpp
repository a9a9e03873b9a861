// A swap puzzle kept to continue later: its text round trip and what the text refuses, and the
// group laying its pieces back on a saved arrangement (and refusing one that does not fit).
#include "swap/swap_progress.h"

#include <gtest/gtest.h>

#include <vector>

#include "scenarios/game_test_world.h"
#include "scenarios/swap_scenarios.h"
#include "swap/puzzle_grid.h"
#include "swap/puzzle_single_piece.h"
#include "swap/puzzles_group.h"

namespace jig {
namespace {

TEST(SwapProgressTest, ReadsBackWhatItWroteAndNothingElse) {
  const SwapProgress p{{{0, 1}, {1, 0}, {10, 2}}, 7, 1, 1, 95};
  EXPECT_EQ(p.Format(), "s1;7;1;1;95;0,1 1,0 10,2");
  EXPECT_EQ(SwapProgress::Parse(p.Format()), p);
  for (const char* bad :
       {"", "s1", "s1;", "s2;7;1;1;95;0,1", "s1;7;1;1;95;", "s1;7;1;1;95;0,1 ", "s1;7;1;1;95;0,1  1,0",
        "s1;7;1;1;95;0;1", "s1;7;1;1;95;0,-1", "s1;-7;1;1;95;0,1", "s1;7;1;1;0,1", "s1;7;1;1;95;0,1 1",
        "s1;7;1;1;95;0,1x", "s1;7;1;1;95;99,1", "s1;7;1;1;95;a,b"}) {
    EXPECT_FALSE(SwapProgress::Parse(bad)) << bad;
  }
}

std::vector<Vec2i> Cells(const PuzzlesGroup& group) { return SwapProgress::Capture(group, 0).cells; }

TEST(SwapProgressTest, TheGroupLaysItsPiecesOnASavedArrangementAndTakesItsScore) {
  test::GameTestWorld t;
  const PuzzleStage stage = test::BuildSquareLevel2x3(t.world);
  PuzzlesGroup& group = *stage.group;
  const int par = group.par;
  const std::vector<Vec2i> shuffled = Cells(group);
  std::vector<PuzzleSinglePiece*> pieces = test::Pieces(stage);
  // Another arrangement: the first piece home, and two others traded.
  test::SitOnHome(stage, *pieces[0]);
  test::TradePlaces(*pieces[2], *pieces[4]);
  const std::vector<Vec2i> saved = Cells(group);
  ASSERT_NE(saved, shuffled);
  int arranged = 0;
  group.onArranged = [&arranged] { ++arranged; };

  // Back to the shuffle, then onto the saved arrangement again.
  ASSERT_TRUE(group.Restore(shuffled, 0, 0, 2));
  ASSERT_TRUE(group.Restore(saved, 5, 1, 1));
  EXPECT_EQ(Cells(group), saved);
  EXPECT_EQ(group.swapsMade, 5);
  EXPECT_EQ(group.hintsUsed, 1);
  EXPECT_EQ(group.hintsCount, 1);
  EXPECT_EQ(group.par, par);  // the score still runs against the day's shuffle
  EXPECT_EQ(arranged, 2);
  EXPECT_EQ(test::RestingFaults(stage), "");
  for (const PuzzleSinglePiece* p : pieces) EXPECT_EQ(p->IsInRightPlace(), p->currentGridPos == p->initialGridPos);

  // What does not fit these pieces changes nothing.
  std::vector<Vec2i> twice = saved;
  twice[1] = twice[0];
  std::vector<Vec2i> outside = saved;
  outside[0] = {5, 5};
  for (const std::vector<Vec2i>& bad : {twice, outside, std::vector<Vec2i>(saved.begin(), saved.end() - 1)}) {
    EXPECT_FALSE(group.Restore(bad, 9, 9, 9));
    EXPECT_EQ(Cells(group), saved);
    EXPECT_EQ(group.swapsMade, 5);
  }
}

TEST(SwapProgressTest, TurnedPiecesKeepToTheirOwnCells) {
  test::GameTestWorld t;
  const PuzzleStage stage = test::BuildTriangleLevel4x5(t.world);
  PuzzlesGroup& group = *stage.group;
  ASSERT_FALSE(group.puzzlesInGroupReversed.empty());
  std::vector<Vec2i> cells = Cells(group);
  // The first upright piece and the first turned one trade cells: no swap could do that.
  std::swap(cells[0], cells[group.puzzlesInGroup.size()]);
  const std::vector<Vec2i> before = Cells(group);
  EXPECT_FALSE(group.Restore(cells, 0, 0, 2));
  EXPECT_EQ(Cells(group), before);
}

}  // namespace
}  // namespace jig
