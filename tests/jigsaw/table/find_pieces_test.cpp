// FIND on the 4-row puzzle of the scene's templates: the last loose pieces thrown to the edges of the
// table and stacked on each other.
#include "jigsaw/table/find_pieces.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "jigsaw/panels/control_ui.h"
#include "jigsaw/table/attach_pieces.h"
#include "jigsaw/table/free_table.h"
#include "jigsaw/table/jigsaw_names.h"
#include "jigsaw/table/table_camera.h"
#include "scenarios/jigsaw_scenarios.h"

namespace jig {
namespace {

using test::GameTestWorld;
using test::JigsawStage;
using test::PieceAt;

bool Within(Rect inner, Rect outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() && inner.yMax() <= outer.yMax();
}

TEST(FindPiecesTest, TheLastPiecesThrownAwayAndStackedAllComeIntoViewAndNoneStaysHidden) {
  GameTestWorld t;
  JigsawStage s = test::BuildJigsawStage(t, 0);
  Camera* cam = Camera::Main(t.world);
  ASSERT_NE(cam, nullptr);
  auto* view = cam->Object().AddComponent<TableCamera>();
  // All but five placed.
  std::vector<SceneObject*> loose;
  for (int row = 0; row < s.attach->puzzleHeight; ++row) {
    for (int column = 0; column < s.attach->puzzleWidth; ++column) {
      SceneObject* p = PieceAt(s, row, column);
      if (loose.size() < 5) {
        loose.push_back(p);
        continue;
      }
      p->GetTransform().SetPosition(s.attach->initialPiecePosArray[column][row]);
    }
  }
  s.attach->SnapPieceToGrid();
  ASSERT_EQ(s.attach->unplacedPieces.size(), 5u);
  // Two far off at the edges, three on one spot (the front one last).
  loose[0]->GetTransform().SetPosition({-40, 25, -0.001f});
  loose[1]->GetTransform().SetPosition({35, -30, -0.002f});
  for (int n = 2; n < 5; ++n) loose[n]->GetTransform().SetPosition({0.5f, 4, -0.001f * static_cast<float>(n + 1)});
  const Rect before = FreeTableRect(*cam, t.world.ScreenSize(), {});
  ASSERT_FALSE(Within(*DrawnRect(*loose[0]), before));

  FindLoosePieces(*s.ui, *s.attach, view);
  t.StepSeconds(kPulseSeconds + 0.2f);

  const Rect shown = FreeTableRect(*cam, t.world.ScreenSize(), {});
  for (SceneObject* p : loose) {
    const Rect box = *DrawnRect(*p);
    EXPECT_TRUE(Within(box, shown)) << p->Name();
    for (SceneObject* q : loose) {
      const bool qInFront = q->GetTransform().Position().z < p->GetTransform().Position().z;
      if (q != p && qInFront) {
        EXPECT_FALSE(Within(box, *DrawnRect(*q))) << p->Name() << " under " << q->Name();
      }
    }
    EXPECT_NEAR(p->GetTransform().LocalScale().x, s.attach->piecesArray[2][3]->GetTransform().LocalScale().x, 1e-5f)
        << "the pulse ends at the piece's own size";
  }
  for (SceneObject* p : loose) EXPECT_EQ(p->Tag(), kTagLoosePiece);
}

}  // namespace
}  // namespace jig
