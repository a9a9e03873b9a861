// FIND on the 4-row puzzle of the scene's templates: the last loose pieces thrown to the edges of the
// table and stacked on each other.
#include "jigsaw/table/find_pieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

// A drop that would hide a loose piece wholly: the dropped one is nudged aside, the other stays.
TEST(FindPiecesTest, ADropThatWouldHideALoosePieceWhollyIsNudgedAside) {
  GameTestWorld t;
  JigsawStage s = test::BuildJigsawStage(t, 0);
  // The biggest piece (knobs out) over the smallest (knobs in): its box holds the other's whole.
  std::vector<SceneObject*> pieces;
  for (int row = 0; row < s.attach->puzzleHeight; ++row) {
    for (int column = 0; column < s.attach->puzzleWidth; ++column) pieces.push_back(PieceAt(s, row, column));
  }
  auto area = [](SceneObject* p) { return DrawnRect(*p)->width * DrawnRect(*p)->height; };
  std::sort(pieces.begin(), pieces.end(), [&](SceneObject* a, SceneObject* b) { return area(a) < area(b); });
  SceneObject* small = pieces.front();
  SceneObject* big = pieces.back();
  // Apart from the strip and from each other.
  small->GetTransform().SetPosition({-1.2f, 0.8f, -0.001f});
  big->GetTransform().SetPosition({1.2f, 0.8f, -0.002f});
  for (SceneObject* p : pieces) {
    if (p != small && p != big) p->GetTransform().SetPosition(p->GetTransform().Position() + Vec3{0, 3, 0});
  }
  const Rect smallBox = *DrawnRect(*small);
  const Vec3 smallAt = small->GetTransform().Position();
  // Centred on it, the big one would hide it wholly.
  const Vec2 centre{smallBox.x + smallBox.width / 2, smallBox.y + smallBox.height / 2};
  const Rect bigBox = *DrawnRect(*big);
  const Vec3 grab = big->GetTransform().Position();
  const Vec3 to = grab + Vec3{centre.x - (bigBox.x + bigBox.width / 2), centre.y - (bigBox.y + bigBox.height / 2), 0};
  t.DragWorld(grab, to);
  t.StepSeconds(0.5f);

  EXPECT_EQ(small->GetTransform().Position(), smallAt) << "the piece under the drop stays where it was";
  EXPECT_FALSE(Within(*DrawnRect(*small), *DrawnRect(*big)));
  EXPECT_NE(big->GetTransform().Position().x, to.x) << "the dropped piece moved aside";
  EXPECT_NEAR(big->GetTransform().Position().y, to.y, 1e-3f) << "aside, not up or down";
}

}  // namespace
}  // namespace jig
