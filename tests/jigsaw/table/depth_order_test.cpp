// Pick depths over a long game: renumbering keeps every piece in front of the camera's near plane
// and in the order of the picks.
#include "jigsaw/table/depth_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_3d.h"
#include "engine/render/camera.h"
#include "jigsaw/table/attach_pieces.h"
#include "jigsaw/table/jigsaw_names.h"
#include "jigsaw/table/move_pieces.h"
#include "scenarios/jigsaw_scenarios.h"

namespace jig {
namespace {

using test::GameTestWorld;
using test::JigsawStage;

// Smaller z is nearer to the camera, so each pick has to give its piece a z below all the others.
// Depths therefore keep falling, and thousands of picks test that they never run into the near
// plane.
TEST(DepthOrder, TenThousandPicksKeepEveryPieceDrawnAndInPickOrder) {
  GameTestWorld t;
  JigsawStage s = test::BuildJigsawStage(t, 0);
  Transform& root = s.root->GetTransform();
  const int n = root.ChildCount();
  // Apart from each other and from their homes (the board is 3 × 4 cells of 1.2 × 1.35).
  std::vector<SceneObject*> pieces;
  for (int c = 0; c < n; ++c) {
    SceneObject& piece = root.Child(c)->Object();
    // Four to a row, 1.6 apart across and 1.9 down: piece 5 goes to (-0.8, 3.5, -0.006). The gaps
    // exceed a cell, so a press at a piece's position should meet that piece alone.
    piece.GetTransform().SetPosition({-2.4f + 1.6f * static_cast<float>(c % 4), 5.4f - 1.9f * static_cast<float>(c / 4),
                                      -0.001f * static_cast<float>(c + 1)});
    pieces.push_back(&piece);
  }
  const Camera& cam = *Camera::Main(t.world);
  const float nearPlane = cam.GetTransform().Position().z + cam.nearClip;
  // -1 stands for a piece not picked yet; two such pieces would fail the strict comparison at the
  // end.
  std::vector<int> lastPick(static_cast<size_t>(n), -1);
  Random random(42);
  for (int pick = 0; pick < 10000; ++pick) {
    const int i = random.Range(0, n);
    SceneObject* piece = pieces[static_cast<size_t>(i)];
    const Vec2 at = t.ScreenOf(piece->GetTransform().Position());
    t.Down(at);
    t.Step();
    ASSERT_EQ(s.move->clickedPiece.Get(), piece) << "pick " << pick;
    // Out and back: a drag, dropped where it was (a press and release in place would lift it).
    t.Move(at + Vec2{2 * MovePieces::kTapSlop, 0});
    t.Step();
    // Releasing at the press point keeps the layout spread out, so later presses still find their
    // piece.
    t.Up(at);
    t.Step();
    lastPick[static_cast<size_t>(i)] = pick;
    const float z = piece->GetTransform().Position().z;
    // One whole unit of room is demanded, not merely a depth beyond the plane.
    ASSERT_GT(z, nearPlane + 1) << "pick " << pick;
    for (SceneObject* other : pieces) {
      if (other == piece) continue;
      ASSERT_LT(z, other->GetTransform().Position().z) << "pick " << pick;
    }
  }
  // A piece that snapped home would have left this list and the pick order with it.
  ASSERT_TRUE(s.attach->unplacedPieces.size() == static_cast<size_t>(n));
  // Front to back is latest pick to earliest.
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    return pieces[static_cast<size_t>(a)]->GetTransform().Position().z <
           pieces[static_cast<size_t>(b)]->GetTransform().Position().z;
  });
  // Strictly falling neighbours prove the whole order, and equal depths cannot hide in it.
  for (size_t k = 1; k < order.size(); ++k) {
    EXPECT_GT(lastPick[static_cast<size_t>(order[k - 1])], lastPick[static_cast<size_t>(order[k])]);
  }
  // The ray through each piece's position must hit its own collider first, so every piece can
  // still be picked.
  for (SceneObject* piece : pieces) {
    const auto hit = Physics3D::Of(t.world).Raycast(cam.ScreenPointToRay(t.ScreenOf(piece->GetTransform().Position())));
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->Object(), piece);
  }
}

TEST(DepthOrder, RenumberingKeepsGroupsWholeAndLeavesPlacedPiecesAlone) {
  GameTestWorld t;
  JigsawStage s = test::BuildJigsawStage(t, 0);
  Transform& root = s.root->GetTransform();
  SceneObject* placed = &root.Child(0)->Object();
  placed->SetTag(std::string(kTagPlacedPiece));
  placed->GetTransform().SetPosition({0, 0, 1});
  SceneObject* group = t.world.CreateObject(std::string(kGroupName));
  group->GetTransform().SetParent(&root, false);
  // Both are looked up before either joins the group, because leaving the root changes its child
  // indices.
  SceneObject* a = &root.Child(1)->Object();
  SceneObject* b = &root.Child(2)->Object();
  a->GetTransform().SetPosition({0, 0, -3});
  b->GetTransform().SetPosition({1, 0, -3});
  a->GetTransform().SetParent(&group->GetTransform(), true);
  b->GetTransform().SetParent(&group->GetTransform(), true);
  SceneObject* behind = &root.Child(3)->Object();
  SceneObject* front = &root.Child(4)->Object();
  behind->GetTransform().SetPosition({2, 0, -1});
  front->GetTransform().SetPosition({3, 0, -4.5f});
  // These share one depth, so renumbering also has to cope with ties.
  for (int c = 5; c < root.ChildCount(); ++c) root.Child(c)->SetPosition({0, 0, -0.5f});

  const float frontDepth = RenumberLooseDepths(*s.root);
  EXPECT_FLOAT_EQ(front->GetTransform().Position().z, frontDepth);
  // Members keep one common depth, and the group stays between the piece from -1 and the one from
  // -4.5.
  EXPECT_FLOAT_EQ(a->GetTransform().Position().z, b->GetTransform().Position().z);
  EXPECT_LT(a->GetTransform().Position().z, behind->GetTransform().Position().z);
  EXPECT_GT(a->GetTransform().Position().z, front->GetTransform().Position().z);
  // At most one step of 0.001 per child of the root: 11 children would allow about -0.011. The
  // 1e-5 absorbs float rounding.
  EXPECT_GT(frontDepth, -0.001f * static_cast<float>(root.ChildCount()) - 1e-5f);
  EXPECT_EQ(placed->GetTransform().Position().z, 1);
  // A pick far from the floor is one step in front; near it, renumbered first.
  EXPECT_FLOAT_EQ(NextPickDepth(s.root, -1), -1 - kPickDepthStep);
  // The depths are already packed, so renumbering again yields the same frontDepth, and the pick
  // lands one step before it.
  EXPECT_FLOAT_EQ(NextPickDepth(s.root, kDepthFloor + 0.001f), frontDepth - kPickDepthStep);
}

}  // namespace
}  // namespace jig
