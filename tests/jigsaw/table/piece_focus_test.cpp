// PieceFocus on the 4-row puzzle of the scene's templates: Enter lifts the focused piece, the arrows
// steer it in steps no longer than the snapping distance and never off the free table, Esc puts it
// back with no undo step, Enter
// drops it and it snaps home as a drag would; while it is lifted only it takes the focus.
#include "jigsaw/table/piece_focus.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/keyboard.h"
#include "engine/ui/ui_focus.h"
#include "jigsaw/table/attach_pieces.h"
#include "jigsaw/table/jigsaw_names.h"
#include "jigsaw/table/move_pieces.h"
#include "jigsaw/table/table_history.h"
#include "scenarios/jigsaw_scenarios.h"

namespace jig {
namespace {

using test::GameTestWorld;
using test::JigsawStage;
using test::PieceAt;

class PieceFocusTest : public ::testing::Test {
 protected:
  GameTestWorld t;
  JigsawStage s = test::BuildJigsawStage(t, 0);
  TableHistory* history = s.controller->AddComponent<TableHistory>();
  PieceFocus* focus = s.controller->AddComponent<PieceFocus>();

  void Key(const char* chord) {
    Keyboard::Of(t.world).QueueKey(chord);
    t.Step();
  }
  Vec3 Pos(SceneObject* o) const { return o->GetTransform().Position(); }
};

TEST_F(PieceFocusTest, EnterLiftsTheArrowsSteerEscPutsBackAndEnterDropsItHome) {
  SceneObject* piece = PieceAt(s, 1, 1);
  piece->GetTransform().SetPosition({-1.2f, 3.6f, -0.001f});
  t.Step();
  std::vector<FocusItem> offered;
  focus->CollectFocusItems(offered);
  EXPECT_GT(offered.size(), 1u);

  const Vec3 start = Pos(piece);
  UiFocus::Of(t.world).Focus(piece);
  ASSERT_EQ(UiFocus::Of(t.world).Focused(), piece);
  Key("Return");
  ASSERT_EQ(s.move->Lifted(), piece);
  offered.clear();
  focus->CollectFocusItems(offered);
  ASSERT_EQ(offered.size(), 1u);  // the focus stays with the lifted piece
  EXPECT_EQ(offered[0].object.Get(), piece);

  const float step = focus->StepLength();
  EXPECT_GT(step, 0);
  EXPECT_LE(step, s.attach->snapMargin);
  Key("Right");
  Key("shift+Up");
  EXPECT_NEAR(Pos(piece).x, start.x + step, 1e-5f);
  EXPECT_NEAR(Pos(piece).y, start.y + PieceFocus::kLargeSteps * step, 1e-5f);
  EXPECT_EQ(UiFocus::Of(t.world).Focused(), piece);

  // However far it is steered, the piece stays on the table the player can reach.
  s.move->freeTable = [] { return Rect{-2, -3, 4, 7}; };
  for (int i = 0; i < 12; ++i) Key("shift+Left");
  EXPECT_NEAR(Pos(piece).x, -2, 1e-5f);
  s.move->freeTable = nullptr;

  Key("Escape");
  EXPECT_EQ(s.move->Lifted(), nullptr);
  EXPECT_NEAR(Pos(piece).x, start.x, 1e-5f);
  EXPECT_NEAR(Pos(piece).y, start.y, 1e-5f);
  EXPECT_EQ(history->UndoSteps(), 0u);

  // Lifted again and steered to within half a step of home: Enter drops it and it snaps.
  Key("Return");
  ASSERT_EQ(s.move->Lifted(), piece);
  const Vec3 home = s.attach->initialPiecePosArray[1][1];
  s.move->MoveLiftedTo({home.x + step * 0.5f, home.y - step * 0.5f});
  Key("Return");
  t.Step(30);
  EXPECT_EQ(s.move->Lifted(), nullptr);
  EXPECT_EQ(piece->Tag(), kTagPlacedPiece);
  EXPECT_EQ(history->UndoSteps(), 1u);
}

}  // namespace
}  // namespace jig
