// The swap pieces' marks: which look each state shows (selected or picked up, the hint's, home),
// which one wins when two apply, that a turned piece's mark stays upright, and that a solved puzzle
// shows none.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/outline_mark.h"
#include "scenarios/game_test_world.h"
#include "scenarios/swap_scenarios.h"
#include "shared/mark_looks.h"
#include "swap/puzzle_single_piece.h"
#include "swap/puzzles_group.h"

namespace jig {
namespace {

using test::GameTestWorld;

// The look a piece's mark shows now; none while it is hidden.
std::optional<MarkKind> Shown(const PuzzleSinglePiece& piece) {
  const OutlineMark* mark = piece.mark.Get();
  if (!mark || !mark->Enabled()) return std::nullopt;
  for (MarkKind kind : kMarkKinds) {
    if (mark->Style() == MarkLook(kind, piece.markSize)) return kind;
  }
  ADD_FAILURE() << piece.Object().Name() << " shows a mark that is no look of the game";
  return std::nullopt;
}

PuzzleSinglePiece* FirstFree(const PuzzleStage& stage) {
  for (PuzzleSinglePiece* p : test::Pieces(stage)) {
    if (!p->IsInRightPlace()) return p;
  }
  return nullptr;
}

TEST(PieceMarksTest, EveryStateShowsItsOwnMark) {
  GameTestWorld t;
  PuzzleStage stage = test::BuildSquareLevel2x3(t.world);
  for (PuzzleSinglePiece* p : test::Pieces(stage)) {
    EXPECT_EQ(Shown(*p), p->IsInRightPlace() ? std::optional(MarkKind::Home) : std::nullopt) << p->Object().Name();
  }

  PuzzleSinglePiece* picked = FirstFree(stage);
  ASSERT_NE(picked, nullptr);
  picked->GetPuzzleUp();
  EXPECT_EQ(Shown(*picked), MarkKind::Selected);
  EXPECT_EQ(picked->mark->sortingOrder, PuzzleSinglePiece::kRaisedMarkOrder);
  picked->Place();
  picked->ReturnToInitialPos();
  t.StepSeconds(0.5f);
  EXPECT_EQ(Shown(*picked), std::nullopt);

  // Selected without a drag, then swapped: the selection ends with the swap, made or refused.
  picked->SetSelected(true);
  EXPECT_EQ(Shown(*picked), MarkKind::Selected);
  PuzzleSinglePiece* occupant = test::OccupantOfHome(stage, *picked);
  ASSERT_NE(occupant, picked);
  picked->Swap(*occupant, false);
  t.StepSeconds(0.25f);
  EXPECT_EQ(Shown(*picked), MarkKind::Home);
  EXPECT_EQ(picked->mark->sortingOrder, PuzzleSinglePiece::kRestingMarkOrder);
  EXPECT_FALSE(occupant->IsSelected());

  // A placed piece cannot be selected.
  picked->SetSelected(true);
  EXPECT_EQ(Shown(*picked), MarkKind::Home);

  // Undone, the swap takes the tick back with it.
  ASSERT_TRUE(stage.group->Undo());
  EXPECT_EQ(Shown(*picked), std::nullopt);
  ASSERT_TRUE(stage.group->Redo());
  EXPECT_EQ(Shown(*picked), MarkKind::Home);
}

TEST(PieceMarksTest, AHintShowsItsMarkForAWhileThenHome) {
  GameTestWorld t;
  PuzzleStage stage = test::BuildSquareLevel2x3(t.world);
  PuzzleSinglePiece* hinted = FirstFree(stage);
  ASSERT_NE(hinted, nullptr);
  hinted->SetSelected(true);
  stage.group->MoveRandomPuzzlePieceToRightPlace();
  EXPECT_EQ(Shown(*hinted), MarkKind::Hint);
  t.StepSeconds(PuzzleSinglePiece::kHintMarkSeconds - 0.1f);
  EXPECT_EQ(Shown(*hinted), MarkKind::Hint);
  t.StepSeconds(0.2f);
  EXPECT_EQ(Shown(*hinted), MarkKind::Home);
}

TEST(PieceMarksTest, ASolvedPuzzleShowsNoMarks) {
  GameTestWorld t;
  PuzzleStage stage = test::BuildSquareLevel2x3(t.world);
  stage.group->MoveRandomPuzzlePieceToRightPlace();
  test::SolveByDragging(t, stage);
  t.StepSeconds(0.5f);
  for (PuzzleSinglePiece* p : test::Pieces(stage)) {
    ASSERT_TRUE(p->IsInRightPlace());
    EXPECT_EQ(Shown(*p), std::nullopt) << p->Object().Name();
  }
}

// The area centroid of a closed outline carried to the world by `toWorld`.
Vec2 WorldCentroid(const std::vector<Vec2>& outline, const Mat4& toWorld) {
  double area = 0, cx = 0, cy = 0;
  for (size_t i = 0; i < outline.size(); ++i) {
    const Vec3 a = toWorld.TransformPoint({outline[i], 0});
    const Vec3 b = toWorld.TransformPoint({outline[(i + 1) % outline.size()], 0});
    const double cross = static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    area += cross;
    cx += (a.x + b.x) * cross;
    cy += (a.y + b.y) * cross;
  }
  return {static_cast<float>(cx / (3 * area)), static_cast<float>(cy / (3 * area))};
}

TEST(PieceMarksTest, ATurnedPieceKeepsItsMarkUprightOnItsOwnShape) {
  GameTestWorld t;
  PuzzleStage stage = test::BuildTriangleLevel4x5(t.world);
  int turned = 0;
  for (PuzzleSinglePiece* p : test::Pieces(stage)) {
    SCOPED_TRACE(p->Object().Name());
    const Transform& mark = p->mark->GetTransform();
    EXPECT_NEAR(mark.Rotation().Rotate(Vec3{0, 1, 0}).y, 1, 1e-4f);
    turned += p->GetTransform().Rotation().Rotate(Vec3{0, 1, 0}).y < 0 ? 1 : 0;
    // The outline drawn is the piece's own where it lies: a turned triangle's weight is in its upper
    // half, an upright one's in its lower half.
    const auto* collider = p->Object().GetComponent<PolygonCollider2D>();
    ASSERT_NE(collider, nullptr);
    const Vec2 drawn = WorldCentroid(p->mark->Outline(), mark.LocalToWorld());
    const Vec2 shape = WorldCentroid(collider->GetPath(0), p->GetTransform().LocalToWorld());
    EXPECT_NEAR(drawn.x, shape.x, p->markSize * 0.02f);
    EXPECT_NEAR(drawn.y, shape.y, p->markSize * 0.02f);
  }
  EXPECT_GT(turned, 0);
}

}  // namespace
}  // namespace jig
