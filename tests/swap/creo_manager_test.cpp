// The creative harness: a staged puzzle from scene values, confetti for placed pieces, reshuffles.
#include "swap/creo_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/scene_object.h"
#include "engine/render/particle_burst.h"
#include "engine/render/sprite_renderer.h"
#include "scenarios/game_test_world.h"
#include "scenarios/swap_scenarios.h"
#include "shared/global_game_events.h"
#include "swap/puzzle_grid.h"
#include "swap/puzzle_single_piece.h"
#include "swap/puzzles_group.h"

namespace jig {
namespace {

// Stands in for the scene: it wires a CreoManager to a bare stage by hand. All fields are set
// before the Step that ends the constructor, and the puzzle is built when that Step returns.
struct Harness {
  Harness(test::GameTestWorld& t, MasksType type, Vec2i size, bool withConfetti) : stage(BuildPuzzleStage(t.world)) {
    stage.group->particles = nullptr;  // the harness brings its own effect, or none
    SceneObject* o = t.world.CreateObject("CreoManager");
    creo = o->AddComponent<CreoManager>();
    creo->group = stage.group;
    creo->grid = stage.grid;
    creo->gridSize = size;
    creo->type = type;
    creo->bgSprite = test::TestPicture(t.world);
    if (withConfetti) {
      SceneObject* c = t.world.CreateObject("Confetti");
      creo->confetti = c->AddComponent<ParticleBurst>();
      // This burst is the template that gets copied to each placed piece, so it is not to play by
      // itself.
      creo->confetti->playOnEnable = false;
    }
    t.Step();
  }
  PuzzleStage stage;
  CreoManager* creo = nullptr;
};

// Trades the piece with whichever one sits on its home cell, then lets 0.25 s pass for the swap to
// finish. A failing ASSERT_NE leaves only this helper, not the calling test.
void SwapIntoPlace(test::GameTestWorld& t, const PuzzleStage& stage, PuzzleSinglePiece& p) {
  PuzzleSinglePiece* o = test::OccupantOfHome(stage, p);
  ASSERT_NE(o, nullptr);
  p.Swap(*o, false);
  t.StepSeconds(0.25f);
}

TEST(CreoManagerTest, BuildsTheStagedHexGridWithOddColumnsRaised) {
  test::GameTestWorld t;
  Harness h(t, MasksType::Hex, {3, 4}, false);
  EXPECT_EQ(h.stage.puzzleParent->GetTransform().ChildCount(), 12);
  EXPECT_FLOAT_EQ(h.stage.grid->gridScale, 0.8f);
  const float hh = h.stage.grid->maskSize.y;
  EXPECT_NEAR(h.stage.grid->GridPosition(1, 0).y, 0.5f * hh, 1e-5);
  EXPECT_NEAR(h.stage.grid->GridPosition(2, 0).y, 0, 1e-5);
  // Rows go down by one mask height and odd columns sit half a height up, so column 1, row 2 lies
  // at -1.5 heights.
  EXPECT_NEAR(h.stage.grid->GridPosition(1, 2).y, -2 * hh + 0.5f * hh, 1e-5);
}

TEST(CreoManagerTest, ConfettiDrawsAboveThePiecesAndMarksPlacements) {
  test::GameTestWorld t;
  Harness h(t, MasksType::Square, {2, 3}, true);
  EXPECT_EQ(h.creo->confetti->sortingOrder, 500);
  EXPECT_EQ(h.stage.group->particles.Get(), &h.creo->confetti->Object());
  // Counted after the build, so that only what the placement adds can raise the number.
  const size_t before = t.world.ObjectCount();
  PuzzleSinglePiece& p = *h.stage.group->puzzlesInGroup.front();
  if (test::OccupantOfHome(h.stage, p) != &p) SwapIntoPlace(t, h.stage, p);
  EXPECT_GT(t.world.ObjectCount(), before) << "a copy of the confetti where the piece was placed";
}

TEST(CreoManagerTest, ReshuffleMovesEvenPlacedPiecesWhichStayPlaced) {
  test::GameTestWorld t;
  Harness h(t, MasksType::Triangle, {4, 5}, false);
  PuzzlesGroup& group = *h.stage.group;
  PuzzleSinglePiece& placed = *group.puzzlesInGroup.front();
  // A precondition: if the piece started at home, the helper would swap it with itself.
  ASSERT_NE(test::OccupantOfHome(h.stage, placed), &placed);
  SwapIntoPlace(t, h.stage, placed);
  ASSERT_TRUE(placed.IsInRightPlace());

  h.creo->Reshuffle();
  // Each list must fill exactly its own home cells: a piece sent to a cell of the other list, or
  // two pieces on one cell, would make the sets differ.
  for (const auto* list : {&group.puzzlesInGroup, &group.puzzlesInGroupReversed}) {
    std::set<std::pair<int, int>> homes, cells;
    for (const auto& p : *list) {
      homes.insert({p->initialGridPos.x, p->initialGridPos.y});
      cells.insert({p->currentGridPos.x, p->currentGridPos.y});
    }
    EXPECT_EQ(cells, homes);
  }
  // The piece has left its home cell and yet counts as placed, so being placed is a remembered
  // state and cannot be worked out by comparing the two positions.
  EXPECT_NE(placed.currentGridPos, placed.initialGridPos);
  EXPECT_TRUE(placed.IsInRightPlace());
  EXPECT_FALSE(placed.Shadow()->Enabled());
  EXPECT_FALSE(placed.border->Enabled());
  // Still not to be picked up.
  const Vec3 at = placed.GetTransform().Position();
  // Tries to drag it one unit to the right; a placed piece must not follow.
  t.DragWorld(at, at + Vec3{1, 0, 0});
  EXPECT_TRUE(NearlyEqual(placed.GetTransform().Position(), at, 1e-5f));
}

TEST(CreoManagerTest, CompletingTheStagedPuzzleLogsTheWinAndRaisesTheCallback) {
  test::GameTestWorld t;
  int completions = 0;
  // The event is static and outlives the test, so the listener is removed before its counter goes
  // out of scope.
  GlobalGameEvents::OnPuzzleCompleted.Add(&completions, [&] { ++completions; });
  Harness h(t, MasksType::Circle, {2, 3}, false);
  test::SolveByDragging(t, h.stage);
  // Gives the last swap time to finish, since completion is only counted after it.
  t.StepSeconds(0.3f);
  GlobalGameEvents::OnPuzzleCompleted.Remove(&completions);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(t.log.Contains("game win!"));
}

}  // namespace
}  // namespace jig
