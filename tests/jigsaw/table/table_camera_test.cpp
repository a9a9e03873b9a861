// The table's view in the classic jigsaw's scene: wheel zoom about the pointer, a pan on empty table,
// FIT, and a zoom close enough to play the largest puzzle by hand in a 540 × 960 window.
#include "jigsaw/table/table_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/input/wheel.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "jigsaw/panels/control_ui.h"
#include "jigsaw/table/free_table.h"
#include "jigsaw/table/move_pieces.h"
#include "scenarios/classic_table.h"

namespace jig {
namespace {

using test::ClassicTable;

TEST(TableCameraClassic, TheWheelZoomsAboutThePointerAndADragOnEmptyTablePans) {
  ClassicTable s(4);
  ASSERT_TRUE(s.view);
  const float size = s.cam->orthographicSize;
  const Vec2 at{400, 500};
  const Vec2 under = s.WorldAt(at);
  Wheel::Of(s.t.world).Queue(4, at);
  s.t.Step();
  EXPECT_NEAR(s.cam->orthographicSize, size / std::pow(s.view->zoomPerStep, 4.0f), 1e-3f);
  EXPECT_NEAR(s.WorldAt(at).x, under.x, 1e-3f);
  EXPECT_NEAR(s.WorldAt(at).y, under.y, 1e-3f);

  // Empty table between the strip and the board: a drag there moves the view with the finger.
  const Vec2 from{270, 480}, to{170, 380};
  const Vec2 grabbed = s.WorldAt(from);
  s.t.Drag(from, to);
  EXPECT_NEAR(s.WorldAt(to).x, grabbed.x, 1e-2f);
  EXPECT_NEAR(s.WorldAt(to).y, grabbed.y, 1e-2f);

  // At the closest zoom an EPIC piece is at least 60 px wide.
  Wheel::Of(s.t.world).Queue(100, at);
  s.t.Step();
  SceneObject& piece = s.ui->newPuzzle->GetTransform().Child(0)->Object();
  const Rect box = *DrawnRect(piece);
  EXPECT_GE(box.width * 960 / (2 * s.cam->orthographicSize), 60);

  // Nothing moves the view under the open menu.
  s.ui->EnableMenuInGame();
  const float zoomed = s.cam->orthographicSize;
  Wheel::Of(s.t.world).Queue(-3, at);
  s.t.Step();
  EXPECT_EQ(s.cam->orthographicSize, zoomed);
}

TEST(TableCameraClassic, FitShowsTheBoardAndEveryPieceAboveTheMenuAndANewPuzzleStartsAtHome) {
  ClassicTable s(3);
  const float home = s.cam->orthographicSize;
  Wheel::Of(s.t.world).Queue(12, {60, 100});
  s.t.Step();
  SceneObject* fit = s.t.world.FindIncludingInactive("Canvas/InGameArea/PanelInGame/FitButton");
  ASSERT_TRUE(fit);
  ASSERT_TRUE(fit->GetComponent<Button>()->Click());
  ASSERT_TRUE(s.move->freeTable);
  const Rect area = s.move->freeTable();
  for (const SceneObject* shown : {s.ui->newPuzzle.Get(), s.t.world.Find("Board")}) {
    ASSERT_TRUE(shown);
    const Rect box = *DrawnRect(*shown);
    EXPECT_GE(box.x, area.x - 1e-3f) << shown->Name();
    EXPECT_LE(box.xMax(), area.xMax() + 1e-3f) << shown->Name();
    EXPECT_GE(box.y, area.y - 1e-3f) << shown->Name();
    EXPECT_LE(box.yMax(), area.yMax() + 1e-3f) << shown->Name();
  }
  s.ui->VolverDesdePuzzle(true);
  s.ui->IniciarPuzzle(3);
  EXPECT_EQ(s.cam->orthographicSize, home);
}

}  // namespace
}  // namespace jig
