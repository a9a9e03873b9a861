// The jigsaw pieces' marks: drawn along the piece's own cut, following it just in front wherever it
// goes, several kinds at once, gone with their piece; a placed piece flashes its mark; FIND points at
// the last few loose pieces; a finished puzzle shows none.
#include "jigsaw/table/piece_marks.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/render/outline_mark.h"
#include "jigsaw/table/attach_pieces.h"
#include "jigsaw/table/find_pieces.h"
#include "jigsaw/table/move_pieces.h"
#include "jigsaw/table/piece_outline.h"
#include "jigsaw/table/piece_outlines.h"
#include "jigsaw/table/puzzle_template.h"
#include "scenarios/game_test_world.h"
#include "scenarios/jigsaw_scenarios.h"

namespace jig {
namespace {

using test::GameTestWorld;

TEST(JigsawPieceMarksTest, AMarkFollowsItsPieceAlongItsOwnCut) {
  GameTestWorld t;
  test::JigsawStage s = test::BuildJigsawStage(t, 0);
  SceneObject* piece = test::PieceAt(s, 1, 2);
  ASSERT_NE(piece, nullptr);
  PieceMarks& marks = PieceMarks::Of(t.world);
  marks.Show(*piece, MarkKind::Lifted);
  marks.Show(*piece, MarkKind::Focus);
  marks.Show(*piece, MarkKind::Lifted);  // again: still one
  OutlineMark* lifted = marks.MarkOf(*piece, MarkKind::Lifted);
  ASSERT_NE(lifted, nullptr);
  ASSERT_NE(marks.MarkOf(*piece, MarkKind::Focus), nullptr);
  const PieceOutlines* shapes = PieceOutlines::For(*piece);
  ASSERT_NE(shapes, nullptr);
  EXPECT_EQ(lifted->Style(), MarkLook(MarkKind::Lifted, shapes->shorterSide));

  // The outline is the cut of that piece, about its centre.
  const JigsawCut cut = JigsawCut::Generate(4, 3, PuzzleTemplateOptions{}.boardSize, 0x6A16'5A77);
  const std::vector<Vec2> want = cut.PieceOutline(1, 2);
  ASSERT_EQ(lifted->Outline().size(), want.size());
  const Vec2 centre = cut.CellCenter(1, 2);
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(lifted->Outline()[i].x, want[i].x - centre.x, 1e-5f);
    EXPECT_NEAR(lifted->Outline()[i].y, want[i].y - centre.y, 1e-5f);
  }

  piece->GetTransform().SetPosition({1.25f, -0.5f, -0.2f});
  t.Step();
  EXPECT_TRUE(NearlyEqual(lifted->GetTransform().Position(), Vec3{1.25f, -0.5f, -0.2f - PieceMarks::kDepthInFront}));

  marks.Hide(*piece, MarkKind::Lifted);
  EXPECT_FALSE(marks.IsShown(*piece, MarkKind::Lifted));
  EXPECT_TRUE(marks.IsShown(*piece, MarkKind::Focus));
  Ref<OutlineMark> focus = marks.MarkOf(*piece, MarkKind::Focus);
  t.world.Destroy(piece);
  t.Step(2);
  EXPECT_FALSE(focus) << "a mark outlived its piece";
}

TEST(JigsawPieceMarksTest, APlacedPieceFlashesItsMarkAndAFinishedPuzzleShowsNone) {
  GameTestWorld t;
  test::JigsawStage s = test::BuildJigsawStage(t, 0);
  SceneObject* piece = test::PieceAt(s, 0, 0);
  ASSERT_NE(piece, nullptr);
  const Vec3 home = s.attach->initialPiecePosArray[0][0];
  piece->GetTransform().SetPosition(home);
  s.attach->SnapPieceToGrid();
  PieceMarks& marks = PieceMarks::Of(t.world);
  ASSERT_TRUE(marks.IsShown(*piece, MarkKind::Placed));
  t.StepSeconds(PieceMarks::kPlacedSeconds * 0.5f);
  EXPECT_EQ(marks.MarkOf(*piece, MarkKind::Placed)->color.a, 1.0f);
  t.StepSeconds(PieceMarks::kPlacedSeconds * 0.55f);
  EXPECT_FALSE(marks.IsShown(*piece, MarkKind::Placed));

  // Solved by drags: the last drop's pieces are placed and the puzzle finished in the same pass.
  test::SolveJigsawByDragging(t, s);
  ASSERT_TRUE(s.attach->unplacedPieces.empty());
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 3; ++column) {
      for (MarkKind kind : kMarkKinds) EXPECT_FALSE(marks.IsShown(*test::PieceAt(s, row, column), kind));
    }
  }
}

TEST(JigsawPieceMarksTest, FindPointsAtTheLastLoosePiecesForAWhile) {
  GameTestWorld t;
  test::JigsawStage s = test::BuildJigsawStage(t, 0);
  PieceMarks& marks = PieceMarks::Of(t.world);
  auto hinted = [&] {
    int n = 0;
    for (const Ref<SceneObject>& p : s.attach->unplacedPieces) n += marks.IsShown(*p, MarkKind::Hint) ? 1 : 0;
    return n;
  };
  ASSERT_GE(s.attach->unplacedPieces.size(), static_cast<size_t>(kFrameBelow));
  FindLoosePieces(*s.move, *s.attach, nullptr);
  EXPECT_EQ(hinted(), 0) << "many loose pieces: FIND only pulses them";

  // Three placed: nine left, each pointed at.
  for (int column = 0; column < 3; ++column) {
    test::PieceAt(s, 0, column)->GetTransform().SetPosition(s.attach->initialPiecePosArray[column][0]);
  }
  s.attach->SnapPieceToGrid();
  ASSERT_LT(s.attach->unplacedPieces.size(), static_cast<size_t>(kFrameBelow));
  FindLoosePieces(*s.move, *s.attach, nullptr);
  EXPECT_EQ(hinted(), static_cast<int>(s.attach->unplacedPieces.size()));
  t.StepSeconds(kFindMarkSeconds * 0.5f);
  FindLoosePieces(*s.move, *s.attach, nullptr);  // again: the marks start over
  t.StepSeconds(kFindMarkSeconds * 0.7f);
  EXPECT_EQ(hinted(), static_cast<int>(s.attach->unplacedPieces.size()));
  t.StepSeconds(kFindMarkSeconds * 0.4f);
  EXPECT_EQ(hinted(), 0);
}

}  // namespace
}  // namespace jig
