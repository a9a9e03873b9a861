// Pieces under the player's hand: pick-up, drag, drop, returns, refused swaps, placement and the
// drop target, all driven through the pointer on a staged level; choosing pieces by keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/input/cursor.h"
#include "engine/input/keyboard.h"
#include "engine/io/assets.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_focus.h"
#include "scenarios/game_test_world.h"
#include "scenarios/swap_scenarios.h"
#include "shared/global_game_events.h"
#include "swap/input_collider.h"
#include "swap/input_manager.h"
#include "swap/puzzle_single_piece.h"
#include "swap/puzzles_group.h"

namespace jig {
namespace {

using test::GameTestWorld;

// Counts every OnSwapped raised by the stage's pieces.
struct SwapRecorder {
  explicit SwapRecorder(const PuzzleStage& stage) {
    for (PuzzleSinglePiece* p : test::Pieces(stage)) {
      p->OnSwapped.Add(this, [this](PuzzleSinglePiece* a, PuzzleSinglePiece* b) { calls.push_back({a, b}); });
      pieces.push_back(p);
    }
  }
  ~SwapRecorder() {
    for (const Ref<PuzzleSinglePiece>& p : pieces) {
      if (p) p->OnSwapped.Remove(this);
    }
  }
  std::vector<std::pair<PuzzleSinglePiece*, PuzzleSinglePiece*>> calls;
  std::vector<Ref<PuzzleSinglePiece>> pieces;
};

// A free piece whose home is held by another free piece of its orientation.
std::pair<PuzzleSinglePiece*, PuzzleSinglePiece*> MoverAndOccupant(const PuzzleStage& stage) {
  for (PuzzleSinglePiece* p : test::Pieces(stage)) {
    if (p->IsInRightPlace()) continue;
    PuzzleSinglePiece* o = test::OccupantOfHome(stage, *p);
    if (o && o != p && !o->IsInRightPlace()) return {p, o};
  }
  return {nullptr, nullptr};
}

Vec3 Pos(const PuzzleSinglePiece& p) { return p.GetTransform().Position(); }
Vec3 Rest(const PuzzleSinglePiece& p) { return {p.currentWorldPos.x, p.currentWorldPos.y, 0}; }

class PieceInputTest : public ::testing::Test {
 protected:
  GameTestWorld t;
  PuzzleStage stage = test::BuildSquareLevel2x3(t.world);
};

TEST_F(PieceInputTest, DropOnTheOccupantOfHomePlacesThePieceAndSwapsAfterTheAnimation) {
  SwapRecorder swaps(stage);
  auto [p, o] = MoverAndOccupant(stage);
  ASSERT_NE(p, nullptr);
  const Vec2 pCell = p->currentWorldPos;
  const Vec2 oCell = o->currentWorldPos;
  const Vec2i pLabel = p->currentGridPos;

  t.Down(t.ScreenOf(Pos(*p)));
  t.Step();
  EXPECT_EQ(stage.input->puzzleDragging.Get(), p);
  EXPECT_TRUE(p->isDragging);
  EXPECT_EQ(p->spriteRenderer->sortingOrder, 200);
  EXPECT_EQ(p->mask->frontSortingOrder, 200);
  EXPECT_EQ(p->mask->backSortingOrder, 199);
  EXPECT_EQ(p->border->sortingOrder, 201);
  t.Drag(t.ScreenOf(Pos(*p)), t.ScreenOf(Vec3{oCell, 0}), 6, 3);
  EXPECT_EQ(stage.input->puzzleToSwapWith.Get(), o);

  // The swap starts at once: labels, the placed flag and the raised target.
  EXPECT_TRUE(p->IsInRightPlace());
  EXPECT_EQ(p->currentGridPos, p->initialGridPos);
  EXPECT_EQ(o->currentGridPos, pLabel);
  EXPECT_FALSE(p->Shadow()->Enabled());
  EXPECT_FALSE(p->border->Enabled());
  EXPECT_EQ(o->Object().Layer(), 7);
  EXPECT_EQ(o->spriteRenderer->sortingOrder, 200);
  EXPECT_EQ(o->mask->frontSortingOrder, 200);
  EXPECT_EQ(o->mask->backSortingOrder, 199);
  EXPECT_TRUE(swaps.calls.empty());

  t.StepSeconds(0.1f);
  EXPECT_TRUE(swaps.calls.empty()) << "OnSwapped waits for the 0.2 s move";
  t.StepSeconds(0.12f);
  ASSERT_EQ(swaps.calls.size(), 1u);
  EXPECT_EQ(swaps.calls[0].first, p);
  EXPECT_EQ(swaps.calls[0].second, o);
  EXPECT_TRUE(NearlyEqual(Pos(*p), Vec3{oCell, 0}, 1e-4f));
  EXPECT_TRUE(NearlyEqual(Pos(*o), Vec3{pCell, 0}, 1e-4f));
  EXPECT_EQ(o->Object().Layer(), 0);
  EXPECT_EQ(o->spriteRenderer->sortingOrder, o->initialSortingIndex);
  EXPECT_EQ(o->mask->frontSortingOrder, o->initialSortingIndex);
  EXPECT_EQ(o->mask->backSortingOrder, -1);
  EXPECT_EQ(o->GetTransform().LocalScale(), (Vec3{1, 1, 1}));
  EXPECT_TRUE(o->Shadow()->Enabled());
  t.StepSeconds(0.5f);
  EXPECT_EQ(swaps.calls.size(), 1u);
}

TEST_F(PieceInputTest, ReleasingWithoutATargetReturnsThePieceThenItsScale) {
  auto [p, o] = MoverAndOccupant(stage);
  ASSERT_NE(p, nullptr);
  const Vec3 rest = Rest(*p);
  const Vec2i label = p->currentGridPos;
  // A short drag inside the piece's own cell: the only piece under the trigger is the dragged one,
  // which never counts as a target (it would otherwise swap with itself).
  const Vec2 from = t.ScreenOf(rest);
  t.Drag(from, from + Vec2{25, 18}, 4, 8);
  EXPECT_EQ(stage.input->puzzleToSwapWith.Get(), nullptr);
  EXPECT_EQ(stage.inputCollider->currentPuzzle.Get(), nullptr);
  EXPECT_FALSE(p->isDragging);
  EXPECT_NEAR(p->GetTransform().LocalScale().x, 1.1f, 1e-4);  // the pick-up scale has been reached
  EXPECT_FALSE(NearlyEqual(Pos(*p), rest, 1e-3f));

  t.StepSeconds(0.15f);
  EXPECT_FALSE(NearlyEqual(Pos(*p), rest, 1e-3f)) << "the return takes 0.3 s";
  t.StepSeconds(0.16f);
  EXPECT_TRUE(NearlyEqual(Pos(*p), rest, 1e-4f));
  EXPECT_GT(p->GetTransform().LocalScale().x, 1.0f) << "the scale follows the move";
  t.StepSeconds(0.21f);
  EXPECT_NEAR(p->GetTransform().LocalScale().x, 1.0f, 1e-5);
  EXPECT_FALSE(p->IsInRightPlace());
  EXPECT_EQ(p->currentGridPos, label);
}

TEST_F(PieceInputTest, ANewDragDoesNotInheritTheLastDragsTarget) {
  SwapRecorder swaps(stage);
  auto [p, o] = MoverAndOccupant(stage);
  ASSERT_NE(p, nullptr);
  t.DragWorld(Pos(*p), Pos(*o));
  t.StepSeconds(0.3f);
  ASSERT_EQ(swaps.calls.size(), 1u);
  // Another free piece, dragged within its own cell and let go: it goes home, no swap with the
  // piece that was the target of the drag before.
  PuzzleSinglePiece* q = nullptr;
  for (PuzzleSinglePiece* c : test::Pieces(stage)) {
    if (!c->IsInRightPlace() && c != o) q = c;
  }
  ASSERT_NE(q, nullptr);
  const Vec2i label = q->currentGridPos;
  const Vec2 from = t.ScreenOf(Rest(*q));
  t.Drag(from, from + Vec2{10, -10}, 3, 6);
  t.StepSeconds(0.6f);
  EXPECT_EQ(swaps.calls.size(), 1u);
  EXPECT_EQ(q->currentGridPos, label);
  EXPECT_TRUE(NearlyEqual(Pos(*q), Rest(*q), 1e-4f));
}

TEST_F(PieceInputTest, APlacedPieceCannotBePickedUpOrSwappedWith) {
  auto [p, o] = MoverAndOccupant(stage);
  ASSERT_NE(p, nullptr);
  t.DragWorld(Pos(*p), Pos(*o));
  t.StepSeconds(0.3f);
  ASSERT_TRUE(p->IsInRightPlace());
  const Vec3 placedAt = Pos(*p);

  // Press on the placed piece, drag and release: nothing moves.
  t.Drag(t.ScreenOf(placedAt), t.ScreenOf(Pos(*o)), 6, 3);
  t.StepSeconds(0.5f);
  EXPECT_EQ(stage.input->puzzleDragging.Get(), nullptr);
  EXPECT_TRUE(NearlyEqual(Pos(*p), placedAt, 1e-5f));
  EXPECT_EQ(p->currentGridPos, p->initialGridPos);

  // Dropping a free piece on the placed one is refused: the free piece goes back to its cell.
  SwapRecorder swaps(stage);
  const Vec3 rest = Rest(*o);
  const Vec2i label = o->currentGridPos;
  t.DragWorld(rest, placedAt);
  EXPECT_EQ(stage.input->puzzleToSwapWith.Get(), p);
  t.StepSeconds(0.31f);
  EXPECT_TRUE(NearlyEqual(Pos(*o), rest, 1e-4f));
  EXPECT_EQ(o->currentGridPos, label);
  EXPECT_TRUE(swaps.calls.empty());
  EXPECT_TRUE(NearlyEqual(Pos(*p), placedAt, 1e-5f));
}

TEST_F(PieceInputTest, ASwapTargetStillMovingIsNeverReported) {
  auto [p, o] = MoverAndOccupant(stage);
  ASSERT_NE(p, nullptr);
  o->GetSortingUp();  // what a swap does to its target for the length of the move
  ASSERT_EQ(o->Object().Layer(), 7);
  t.DragWorld(Pos(*p), Pos(*o));
  EXPECT_NE(stage.input->puzzleToSwapWith.Get(), o);
  o->GetSortingDown();
}

TEST_F(PieceInputTest, GrabbingASwapTargetOnItsWayFinishesThatSwapFirst) {
  SwapRecorder swaps(stage);
  auto [p, o] = MoverAndOccupant(stage);
  ASSERT_NE(p, nullptr);
  t.DragWorld(Pos(*p), Pos(*o), 6, 3);
  ASSERT_EQ(o->Object().Layer(), 7);
  ASSERT_TRUE(swaps.calls.empty());
  // The player catches the target half way to its new cell.
  t.Down(t.ScreenOf(Pos(*o)));
  t.Step();
  ASSERT_EQ(stage.input->puzzleDragging.Get(), o);
  EXPECT_EQ(swaps.calls.size(), 1u) << "the swap was finished and reported";
  EXPECT_EQ(o->Object().Layer(), 0) << "a target left on the moving layer could never be a drop target again";
  EXPECT_EQ(o->spriteRenderer->sortingOrder, 200);  // raised again, now by the pick-up
  t.Up(t.ScreenOf(Pos(*o)));
  t.StepSeconds(0.6f);
  EXPECT_TRUE(NearlyEqual(Pos(*o), Rest(*o), 1e-4f));
  EXPECT_EQ(o->spriteRenderer->sortingOrder, o->initialSortingIndex);
  EXPECT_EQ(swaps.calls.size(), 1u);
}

TEST_F(PieceInputTest, ADropWithinThePickUpsTimeLeavesEveryPieceOnItsOwnCell) {
  SwapRecorder swaps(stage);
  auto [p, o] = MoverAndOccupant(stage);
  ASSERT_NE(p, nullptr);
  // Pressed, dragged and let go over the occupant in four frames: the 0.2 s pick-up scale is still
  // running when the swap starts.
  t.DragWorld(Pos(*p), Pos(*o), 2, 1);
  ASSERT_LT(t.world.GetTime().timeAsDouble, PuzzleSinglePiece::kPickUpSeconds + 0.1);
  EXPECT_TRUE(p->IsInRightPlace());
  // And a second free piece dropped back at once where it was picked up.
  PuzzleSinglePiece* q = nullptr;
  for (PuzzleSinglePiece* c : test::Pieces(stage)) {
    if (!c->IsInRightPlace() && c != o && c->currentGridPos != c->initialGridPos) q = c;
  }
  ASSERT_NE(q, nullptr);
  t.DragWorld(Rest(*q), Rest(*q) + Vec3{0.1f, 0, 0}, 1, 0);
  // Moved less than a tap's reach: that selects it, and a second tap lets it go.
  EXPECT_EQ(stage.input->selected.Get(), q);
  t.DragWorld(Rest(*q), Rest(*q), 0, 0);
  EXPECT_EQ(stage.input->selected.Get(), nullptr);
  t.StepSeconds(0.7f);
  EXPECT_EQ(swaps.calls.size(), 1u);
  EXPECT_EQ(test::RestingFaults(stage), "");
}

// Play without dragging: a tap selects, a tap on another swaps the two as a drop would; a tap on
// the selected one or beside the picture lets it go.
TEST_F(PieceInputTest, ATapSelectsAndATapOnAnotherSwapsThem) {
  SwapRecorder swaps(stage);
  auto [p, o] = MoverAndOccupant(stage);
  ASSERT_NE(p, nullptr);
  const Vec2i pLabel = p->currentGridPos, oLabel = o->currentGridPos;
  auto tap = [&](Vec3 at) { t.DragWorld(at, at, 0, 0); };

  // Chosen and let go again: nothing moves, nothing is swapped.
  tap(Rest(*p));
  EXPECT_EQ(stage.input->selected.Get(), p);
  EXPECT_EQ(p->spriteRenderer->sortingOrder, 200) << "raised as a pick-up";
  tap(Rest(*p));
  EXPECT_EQ(stage.input->selected.Get(), nullptr);
  tap(Rest(*p));
  t.Down({5, 5});  // beside the picture
  t.Up({5, 5});
  t.Step();
  EXPECT_EQ(stage.input->selected.Get(), nullptr);
  t.StepSeconds(0.5f);
  EXPECT_EQ(p->currentGridPos, pLabel);
  EXPECT_TRUE(NearlyEqual(Pos(*p), Rest(*p), 1e-4f));
  EXPECT_EQ(p->spriteRenderer->sortingOrder, p->initialSortingIndex);

  // The second tap's press and release in one frame.
  tap(Rest(*p));
  t.Down(t.ScreenOf(Rest(*o)));
  t.Up(t.ScreenOf(Rest(*o)));
  t.Step();
  EXPECT_EQ(stage.input->selected.Get(), nullptr);
  t.StepSeconds(0.5f);
  ASSERT_EQ(swaps.calls.size(), 1u);
  EXPECT_EQ(swaps.calls[0].first, p);
  EXPECT_EQ(swaps.calls[0].second, o);
  EXPECT_EQ(p->currentGridPos, oLabel);
  EXPECT_EQ(o->currentGridPos, pLabel);
  EXPECT_TRUE(p->IsInRightPlace()) << "swapped onto its home";
  EXPECT_EQ(test::RestingFaults(stage), "");
}

TEST_F(PieceInputTest, ThePointerImageFollowsPressAndRelease) {
  const Cursor& cursor = Cursor::Of(t.world);
  const TexturePtr released = t.assets.LoadTexture("Sprites/cursor_released");
  const TexturePtr pressed = t.assets.LoadTexture("Sprites/cursor_pressed");
  EXPECT_EQ(cursor.CurrentImage(), released);
  EXPECT_EQ(cursor.HotSpot(), (Vec2{23, 5}));
  t.Down({100, 100});
  t.Step();
  EXPECT_EQ(cursor.CurrentImage(), pressed);
  t.Up({100, 100});
  t.Step();
  EXPECT_EQ(cursor.CurrentImage(), released);
}

// A piece the shuffle left on its home cell, unplaced, in a fresh 2 x 3 level. The trigger never
// reports the dragged piece, so the drop itself has to see that the piece went back on its own cell.
struct PieceLeftAtHome {
  PieceLeftAtHome() {
    home = MoverAndOccupant(stage).first;
    if (!home) return;
    test::SitOnHome(stage, *home);
    t.Step(2);  // the colliders follow the moved pieces
    for (PuzzleSinglePiece* p : test::Pieces(stage)) cells.push_back(p->currentGridPos);
  }
  std::vector<Vec2i> Cells() const {
    std::vector<Vec2i> now;
    for (PuzzleSinglePiece* p : test::Pieces(stage)) now.push_back(p->currentGridPos);
    return now;
  }
  GameTestWorld t;
  PuzzleStage stage = test::BuildSquareLevel2x3(t.world);
  PuzzleSinglePiece* home = nullptr;
  std::vector<Vec2i> cells;
};

TEST(PieceLeftAtHomeTest, PutBackDownOnItsOwnCellItIsPlacedWhereItLies) {
  enum class Path { Tap, Nudge, OverANeighbourAndBack };
  for (Path path : {Path::Tap, Path::Nudge, Path::OverANeighbourAndBack}) {
    SCOPED_TRACE(static_cast<int>(path));
    PieceLeftAtHome h;
    ASSERT_NE(h.home, nullptr);
    PuzzleSinglePiece& p = *h.home;
    ASSERT_EQ(p.currentGridPos, p.initialGridPos);
    SwapRecorder swaps(h.stage);
    const Vec2 cell = h.t.ScreenOf(Rest(p));
    switch (path) {
      case Path::Tap:  // press and release without moving
        h.t.Drag(cell, cell, 0, 0);
        break;
      case Path::Nudge:
        h.t.Drag(cell, cell + Vec2{22, -16}, 4, 3);
        break;
      case Path::OverANeighbourAndBack: {
        PuzzleSinglePiece* other = nullptr;
        for (PuzzleSinglePiece* q : test::Pieces(h.stage)) {
          if (q != &p) other = q;
        }
        ASSERT_NE(other, nullptr);
        const Vec2 there = h.t.ScreenOf(Rest(*other));
        h.t.Down(cell);
        h.t.Step();
        for (int i = 1; i <= 6; ++i) {
          h.t.Move(Lerp(cell, there, i / 6.0f));
          h.t.Step();
        }
        h.t.Step(3);
        ASSERT_EQ(h.stage.input->puzzleToSwapWith.Get(), other);
        for (int i = 1; i <= 6; ++i) {
          h.t.Move(Lerp(there, cell, i / 6.0f));
          h.t.Step();
        }
        h.t.Step(3);
        h.t.Up(cell);
        h.t.Step();
        break;
      }
    }
    // Placed at the drop, like any swap that brings a piece home.
    EXPECT_TRUE(p.IsInRightPlace());
    EXPECT_FALSE(p.Shadow()->Enabled());
    EXPECT_FALSE(p.border->Enabled());
    EXPECT_TRUE(swaps.calls.empty()) << "reported when it has settled";
    h.t.StepSeconds(0.35f);
    ASSERT_EQ(swaps.calls.size(), 1u);
    EXPECT_EQ(swaps.calls[0], std::make_pair(&p, &p));
    EXPECT_TRUE(NearlyEqual(Pos(p), Rest(p), 1e-4f));
    EXPECT_NEAR(p.GetTransform().LocalScale().x, 1.0f, 1e-5);
    EXPECT_EQ(p.Object().Layer(), 0);
    EXPECT_EQ(p.spriteRenderer->sortingOrder, p.initialSortingIndex);
    EXPECT_EQ(h.Cells(), h.cells) << "no other piece changes cell";
    for (PuzzleSinglePiece* q : test::Pieces(h.stage)) {
      EXPECT_NEAR(q->GetTransform().LocalScale().x, 1.0f, 1e-5) << "a target shrunk on the way is restored";
    }
  }
}

TEST(PieceLeftAtHomeTest, DroppedOnAnotherPieceItSwapsAsBefore) {
  PieceLeftAtHome h;
  ASSERT_NE(h.home, nullptr);
  PuzzleSinglePiece& p = *h.home;
  PuzzleSinglePiece* other = nullptr;
  for (PuzzleSinglePiece* q : test::Pieces(h.stage)) {
    if (q != &p && !q->IsInRightPlace()) other = q;
  }
  ASSERT_NE(other, nullptr);
  const Vec2i itsCell = other->currentGridPos;
  h.t.DragWorld(Rest(p), Rest(*other));
  h.t.StepSeconds(0.3f);
  EXPECT_EQ(p.currentGridPos, itsCell);
  EXPECT_FALSE(p.IsInRightPlace());
}

TEST(PieceLeftAtHomeTest, AsTheLastFreePieceItIsWonWithoutAHint) {
  PieceLeftAtHome h;
  ASSERT_NE(h.home, nullptr);
  PuzzleSinglePiece& p = *h.home;
  // Every other piece placed by swaps: what remains is the dead end of a piece on its own cell.
  for (int guard = 0; guard < 20; ++guard) {
    PuzzleSinglePiece* mover = nullptr;
    for (PuzzleSinglePiece* q : test::Pieces(h.stage)) {
      if (q != &p && !q->IsInRightPlace()) mover = q;
    }
    if (!mover) break;
    mover->Swap(*test::OccupantOfHome(h.stage, *mover), false);
    h.t.StepSeconds(0.25f);
  }
  ASSERT_EQ(h.stage.group->puzzlesSwappedLeft, 1);
  int completions = 0;
  GlobalGameEvents::OnPuzzleCompleted.Add(&completions, [&completions] { ++completions; });
  h.t.log.Clear();
  h.t.DragWorld(Rest(p), Rest(p), 0, 0);
  h.t.StepSeconds(0.3f);
  GlobalGameEvents::OnPuzzleCompleted.Remove(&completions);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(h.t.log.Contains("game win!"));
  EXPECT_EQ(h.stage.group->puzzlesSwappedLeft, 0);
  EXPECT_EQ(h.stage.group->hintsCount, 2);
}

TEST(TrianglePieceInputTest, ATurnedPieceDroppedOnAnUprightOneIsRefused) {
  GameTestWorld t;
  PuzzleStage stage = test::BuildStagedLevel(t.world, {2, 3}, MasksType::Triangle);
  SwapRecorder swaps(stage);
  PuzzleSinglePiece* turned = stage.group->puzzlesInGroupReversed.front().Get();
  PuzzleSinglePiece* upright = stage.group->puzzlesInGroup.front().Get();
  const Vec3 rest = Rest(*turned);
  const Vec2i turnedLabel = turned->currentGridPos, uprightLabel = upright->currentGridPos;
  t.DragWorld(rest, Pos(*upright));
  ASSERT_EQ(stage.input->puzzleToSwapWith.Get(), upright);
  t.StepSeconds(0.15f);
  EXPECT_FALSE(NearlyEqual(Pos(*turned), rest, 1e-3f));
  t.StepSeconds(0.16f);
  EXPECT_TRUE(NearlyEqual(Pos(*turned), rest, 1e-4f));
  EXPECT_EQ(turned->currentGridPos, turnedLabel);
  EXPECT_EQ(upright->currentGridPos, uprightLabel);
  EXPECT_FALSE(turned->IsInRightPlace());
  t.StepSeconds(0.5f);
  EXPECT_TRUE(swaps.calls.empty());
}

TEST(SwapBothHomeTest, ASwapThatSendsBothPiecesHomePlacesBoth) {
  GameTestWorld t;
  PuzzleStage stage = test::BuildSquareLevel2x3(t.world);
  // Find two pieces sitting on each other's home; with six pieces a few swaps make such a pair.
  PuzzleSinglePiece* a = nullptr;
  PuzzleSinglePiece* b = nullptr;
  for (int guard = 0; guard < 10 && !a; ++guard) {
    for (PuzzleSinglePiece* p : test::Pieces(stage)) {
      PuzzleSinglePiece* o = test::OccupantOfHome(stage, *p);
      if (!p->IsInRightPlace() && o && o != p && o->currentGridPos == p->initialGridPos &&
          p->currentGridPos == o->initialGridPos) {
        a = p;
        b = o;
        break;
      }
    }
    if (a) break;
    auto [p, o] = MoverAndOccupant(stage);
    if (!p) break;
    p->Swap(*o, false);
    t.StepSeconds(0.25f);
  }
  ASSERT_NE(a, nullptr) << "no pair of pieces on each other's home came up";
  t.DragWorld(Pos(*a), Pos(*b));
  EXPECT_TRUE(a->IsInRightPlace());
  EXPECT_TRUE(b->IsInRightPlace());
  for (PuzzleSinglePiece* p : {a, b}) {
    EXPECT_FALSE(p->Shadow()->Enabled());
    EXPECT_FALSE(p->border->Enabled());
  }
}

// Keys: Enter selects the focused piece, Esc drops the selection back on its cell, Enter on another
// swaps them as a drag does; a placed piece no longer takes the focus.
TEST_F(PieceInputTest, KeysSelectAndSwapAndEscDropsTheSelection) {
  t.Step();
  auto [mover, occupant] = MoverAndOccupant(stage);
  ASSERT_NE(mover, nullptr);
  SwapRecorder recorder(stage);
  UiFocus& focus = UiFocus::Of(t.world);
  const auto key = [&](const char* chord) {
    Keyboard::Of(t.world).QueueKey(chord);
    t.Step();
  };

  focus.Focus(&mover->Object());
  ASSERT_EQ(focus.Focused(), &mover->Object());
  key("Return");
  EXPECT_EQ(stage.input->selected.Get(), mover);
  key("Escape");
  EXPECT_EQ(stage.input->selected.Get(), nullptr);
  t.Step(40);
  EXPECT_NEAR(Pos(*mover).x, Rest(*mover).x, 1e-4f);
  EXPECT_NEAR(Pos(*mover).y, Rest(*mover).y, 1e-4f);
  EXPECT_TRUE(recorder.calls.empty());

  key("Return");
  focus.Focus(&occupant->Object());
  key("Space");
  t.Step(40);
  EXPECT_TRUE(mover->IsInRightPlace());
  ASSERT_EQ(recorder.calls.size(), 1u);
  EXPECT_EQ(recorder.calls[0].first, mover);
  EXPECT_EQ(recorder.calls[0].second, occupant);
  focus.Focus(&mover->Object());
  EXPECT_EQ(focus.Focused(), nullptr);
}

}  // namespace
}  // namespace jig
