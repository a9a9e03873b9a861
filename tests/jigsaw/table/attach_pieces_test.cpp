// AttachPieces on small boards of unit cells (built directly), so that the solved distances are 1
// and the tolerance follows from the width: 10 columns give snapMargin 0.1.
#include "jigsaw/table/attach_pieces.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "jigsaw/panels/control_ui.h"
#include "jigsaw/table/jigsaw_names.h"
#include "jigsaw/table/puzzle_template.h"
#include "scenarios/jigsaw_scenarios.h"

namespace jig {
namespace {

using test::GameTestWorld;
using test::JigsawStage;
using test::PieceAt;
using test::ShadowShown;

// Every piece far away from home and from each other, so that only the pieces a test moves meet.
void Park(JigsawStage& s) {
  Transform& root = s.root->GetTransform();
  for (int c = 0; c < root.ChildCount(); ++c) root.Child(c)->SetPosition({30.0f + 3.0f * c, 40, -0.1f});
}

bool InGroup(SceneObject* piece) {
  Transform* parent = piece->GetTransform().Parent();
  return parent && parent->Object().Name() == kGroupName;
}

int GroupCount(const JigsawStage& s) {
  int n = 0;
  for (Transform* child : s.root->GetTransform().Children()) n += child->Object().Name() == kGroupName ? 1 : 0;
  return n;
}

class AttachPiecesTest : public ::testing::Test {
 protected:
  GameTestWorld t;
  JigsawStage s = test::BuildJigsawStageOfSize(t, {2, 10}, {10, 2});
  const Vec3 anchor{0, 10, -0.2f};  // where the neighbour lies, far from every home
};

TEST_F(AttachPiecesTest, SetUpReadsTheSizeAndTheSolvedLayout) {
  const AttachPieces& a = *s.attach;
  EXPECT_EQ(a.puzzleWidth, 10);
  EXPECT_EQ(a.puzzleHeight, 2);
  EXPECT_FLOAT_EQ(a.snapMargin, 10 * -0.01f + 0.2f);
  ASSERT_EQ(a.unplacedPieces.size(), 20u);
  EXPECT_EQ(a.unplacedPieces[11]->Name(), "Piece_1x1");  // row-major
  EXPECT_EQ(PieceAt(s, 1, 3)->Name(), "Piece_1x3");
  EXPECT_NEAR(a.initialPiecePosArray[0][0].x, -4.5f, 1e-5f);
  EXPECT_NEAR(a.initialPiecePosArray[0][0].y, 0.5f, 1e-5f);  // row 0 on top
  const auto& d = a.distanceBetweenPieces;
  EXPECT_NEAR(d[3][0].left, 1, 1e-5f);
  EXPECT_NEAR(d[3][0].right, 1, 1e-5f);
  EXPECT_NEAR(d[3][0].below, 1, 1e-5f);
  EXPECT_EQ(d[3][0].above, 0);  // no neighbour above row 0
  EXPECT_EQ(d[9][1].right, 0);
  EXPECT_EQ(d[0][1].left, 0);
}

// The size travels with the root as data: the name only repeats it, and a clone keeps it.
TEST(AttachPiecesSize, TheTemplateGivesTheSizeAndTheNameOnlyRepeatsIt) {
  GameTestWorld t;
  SceneObject* built = BuildPuzzle(t.world, {3, 5}, nullptr, {});
  EXPECT_EQ(built->Name(), "Board5x3");
  const AttachPieces* attach = built->GetComponent<AttachPieces>();
  EXPECT_EQ(attach->size.width, 5);
  EXPECT_EQ(attach->size.height, 3);
  built->SetName("Renamed");
  SceneObject* clone = t.world.Clone(*built, {}, Quat::Identity(), nullptr);
  t.Step();
  for (SceneObject* root : {built, clone}) {
    const AttachPieces& a = *root->GetComponent<AttachPieces>();
    EXPECT_EQ(a.puzzleWidth, 5);
    EXPECT_EQ(a.puzzleHeight, 3);
    EXPECT_EQ(a.unplacedPieces.size(), 15u);
  }
}

TEST(AttachPiecesSize, ASizeBeyondThePiecesSetsUpNothing) {
  GameTestWorld t;
  SceneObject* root = BuildPuzzle(t.world, {2, 2}, nullptr, {});
  root->GetComponent<AttachPieces>()->size = {3, 2};
  t.Step();
  const AttachPieces& a = *root->GetComponent<AttachPieces>();
  EXPECT_EQ(a.puzzleWidth, 0);
  EXPECT_TRUE(a.piecesArray.empty());
  EXPECT_TRUE(a.unplacedPieces.empty());
}

TEST(AttachPiecesMargin, FollowsTheWidthInSinglePrecision) {
  for (const auto& [columns, margin] : {std::pair{4, 0.16f}, std::pair{10, 0.1f}, std::pair{16, 0.04f}}) {
    GameTestWorld t;
    JigsawStage s = test::BuildJigsawStageOfSize(t, {1, columns}, {static_cast<float>(columns), 1});
    EXPECT_NEAR(s.attach->snapMargin, margin, 1e-6f) << columns;
    EXPECT_EQ(s.attach->snapMargin, static_cast<float>(columns) * -0.01f + 0.2f);
  }
}

// Piece (1, 0) is dropped relative to its left neighbour (0, 0) lying at `anchor`.
TEST_F(AttachPiecesTest, AlignsWithTheLeftNeighbourOnlyWithinTheTolerance) {
  const float m = s.attach->snapMargin;
  struct Case {
    const char* name;
    float dx, dy;
    bool attaches;
  };
  const Case cases[] = {
      {"0.05 too far right and 0.03 lower", 1.05f, -0.03f, true},
      {"distance error just inside the tolerance", 1 + m - 1e-5f, 0, true},
      {"distance error beyond the tolerance", 1 + m + 1e-4f, 0, false},
      {"height error just inside the tolerance", 1, -(m - 1e-5f), true},
      {"height error beyond the tolerance", 1, m + 1e-4f, false},
      {"right distance, wrong side", -1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameTestWorld tc;
    JigsawStage sc = test::BuildJigsawStageOfSize(tc, {2, 10}, {10, 2});
    Park(sc);
    SceneObject* n = PieceAt(sc, 0, 0);
    SceneObject* p = PieceAt(sc, 0, 1);
    n->GetTransform().SetPosition(anchor);
    p->GetTransform().SetPosition({anchor.x + c.dx, anchor.y + c.dy, -0.5f});
    sc.attach->ReadjustPieces(1, 0);
    const Vec3 after = p->GetTransform().Position();
    if (c.attaches) {
      EXPECT_NEAR(after.x, anchor.x + 1, 1e-5f);
      EXPECT_EQ(after.y, anchor.y);
      EXPECT_EQ(after.z, anchor.z);  // the neighbour's depth
      ASSERT_TRUE(InGroup(p));
      EXPECT_EQ(p->GetTransform().Parent(), n->GetTransform().Parent());
      EXPECT_EQ(p->GetTransform().Parent()->Parent(), &sc.root->GetTransform());
      EXPECT_EQ(sc.snap->PlayCount(), 1);
    } else {
      EXPECT_EQ(after.x, anchor.x + c.dx);
      EXPECT_FALSE(InGroup(p));
      EXPECT_EQ(sc.snap->PlayCount(), 0);
    }
    EXPECT_EQ(p->Tag(), kTagLoosePiece);
  }
}

TEST_F(AttachPiecesTest, WithValidNeighboursOnBothSidesTheRightHandAlignmentStays) {
  Park(s);
  SceneObject* left = PieceAt(s, 0, 0);
  SceneObject* p = PieceAt(s, 0, 1);
  SceneObject* right = PieceAt(s, 0, 2);
  left->GetTransform().SetPosition(anchor);
  right->GetTransform().SetPosition({anchor.x + 2.06f, anchor.y, anchor.z});
  p->GetTransform().SetPosition({anchor.x + 1.02f, anchor.y, anchor.z});
  s.attach->ReadjustPieces(1, 0);
  EXPECT_NEAR(p->GetTransform().Position().x, anchor.x + 1.06f, 1e-5f);
  // The left neighbour went along with its group, so the row keeps its solved spacing.
  EXPECT_NEAR(left->GetTransform().Position().x, anchor.x + 0.06f, 1e-5f);
  ASSERT_TRUE(InGroup(p));
  EXPECT_EQ(left->GetTransform().Parent(), p->GetTransform().Parent());
  EXPECT_EQ(right->GetTransform().Parent(), p->GetTransform().Parent());
}

TEST_F(AttachPiecesTest, GroupsGrowAndMerge) {
  Park(s);
  SceneObject* a = PieceAt(s, 0, 0);
  SceneObject* b = PieceAt(s, 0, 1);
  SceneObject* c = PieceAt(s, 0, 2);
  SceneObject* d = PieceAt(s, 0, 3);
  // Two loose pieces: one new group under the root.
  a->GetTransform().SetPosition(anchor);
  b->GetTransform().SetPosition({anchor.x + 1.01f, anchor.y, anchor.z});
  s.attach->ReadjustPieces(1, 0);
  Transform* g1 = b->GetTransform().Parent();
  ASSERT_TRUE(InGroup(b));
  // A loose piece next to a group joins that group.
  c->GetTransform().SetPosition({anchor.x + 10, anchor.y, anchor.z});
  d->GetTransform().SetPosition({anchor.x + 11.02f, anchor.y + 0.01f, anchor.z});
  s.attach->ReadjustPieces(3, 0);
  Ref<SceneObject> g2 = &d->GetTransform().Parent()->Object();
  ASSERT_TRUE(InGroup(d));
  ASSERT_NE(g1, &g2->GetTransform());
  EXPECT_EQ(GroupCount(s), 2);
  // Moving the first group next to the second merges them: the moving piece's group keeps all.
  const Vec3 shift = Vec3{anchor.x + 10 - 2.03f, anchor.y, anchor.z} - a->GetTransform().Position();
  g1->SetPosition(g1->Position() + shift);
  s.attach->ReadjustPieces(1, 0);
  for (SceneObject* piece : {a, b, c, d}) EXPECT_EQ(piece->GetTransform().Parent(), g1) << piece->Name();
  EXPECT_FALSE(g2);  // the emptied group is destroyed (outside a frame: at once)
  // Nothing moved but the merging group, which now sits at the solved spacing.
  EXPECT_NEAR(c->GetTransform().Position().x - b->GetTransform().Position().x, 1, 1e-5f);
  EXPECT_NEAR(d->GetTransform().Position().x, anchor.x + 11, 1e-4f);
  EXPECT_EQ(GroupCount(s), 1);
}

TEST_F(AttachPiecesTest, APieceDroppedByAPlacedNeighbourIsPlacedWithoutAGroup) {
  Park(s);
  SceneObject* n = PieceAt(s, 0, 0);
  SceneObject* p = PieceAt(s, 0, 1);
  const Vec3 homeN = s.attach->initialPiecePosArray[0][0];
  const Vec3 homeP = s.attach->initialPiecePosArray[1][0];
  n->GetTransform().SetPosition(homeN);
  s.attach->SnapPieceToGrid();
  ASSERT_EQ(n->Tag(), kTagPlacedPiece);
  EXPECT_EQ(n->GetTransform().Position().z, 1.0f);
  EXPECT_EQ(s.settle->PlayCount(), 1);
  // Dropped a little off its cell, too far (0.108) to be placed by itself, close enough to align.
  p->GetTransform().SetPosition({homeP.x + 0.09f, homeP.y - 0.06f, -0.3f});
  s.attach->ReadjustPieces(1, 0);
  EXPECT_EQ(p->Tag(), kTagPlacedPiece);
  EXPECT_FALSE(InGroup(p));
  EXPECT_FALSE(InGroup(n));
  const Vec3 at = p->GetTransform().Position();
  EXPECT_NEAR(at.x, homeP.x, 1e-5f);
  EXPECT_NEAR(at.y, homeP.y, 1e-5f);
  EXPECT_EQ(at.z, 1.0f);
  EXPECT_EQ(s.snap->PlayCount(), 0);  // never grouped with a placed piece
  EXPECT_EQ(s.settle->PlayCount(), 2);
  // Placed pieces hide their shadow and leave the list.
  EXPECT_FALSE(ShadowShown(p));
  EXPECT_TRUE(ShadowShown(PieceAt(s, 1, 1)));
  EXPECT_EQ(s.attach->unplacedPieces.size(), 18u);
}

TEST_F(AttachPiecesTest, PlacingAGroupDissolvesIt) {
  Park(s);
  SceneObject* a = PieceAt(s, 1, 4);
  SceneObject* b = PieceAt(s, 1, 5);
  a->GetTransform().SetPosition(anchor);
  b->GetTransform().SetPosition({anchor.x + 1, anchor.y, anchor.z});
  s.attach->ReadjustPieces(5, 1);
  ASSERT_TRUE(InGroup(b));
  Transform* group = b->GetTransform().Parent();
  const Ref<SceneObject> groupRef = &group->Object();
  // The group comes within the tolerance of home: both pieces are placed in one scan.
  const Vec3 homeA = s.attach->initialPiecePosArray[4][1];
  group->SetPosition(group->Position() +
                     (Vec3{homeA.x + 0.03f, homeA.y - 0.02f, anchor.z} - a->GetTransform().Position()));
  s.attach->SnapPieceToGrid();
  for (SceneObject* piece : {a, b}) {
    EXPECT_EQ(piece->Tag(), kTagPlacedPiece);
    EXPECT_EQ(piece->GetTransform().Parent(), &s.root->GetTransform());
    EXPECT_EQ(piece->GetTransform().Position().z, 1.0f);
  }
  EXPECT_FALSE(groupRef);
  EXPECT_EQ(GroupCount(s), 0);
  EXPECT_EQ(s.settle->PlayCount(), 1);  // one sound per scan
}

// The drop of a group runs the pass once per member; the last pieces placed complete the puzzle once.
TEST_F(AttachPiecesTest, AGroupDropThatPlacesTheLastPiecesCompletesOnce) {
  Park(s);
  SceneObject* a = PieceAt(s, 1, 4);
  SceneObject* b = PieceAt(s, 1, 5);
  for (int i = 0; i < s.attach->puzzleHeight; ++i) {
    for (int k = 0; k < s.attach->puzzleWidth; ++k) {
      SceneObject* p = s.attach->piecesArray[k][i];
      if (p != a && p != b) p->GetTransform().SetPosition(s.attach->initialPiecePosArray[k][i]);
    }
  }
  s.attach->SnapPieceToGrid();
  ASSERT_EQ(s.attach->unplacedPieces.size(), 2u);
  a->GetTransform().SetPosition(anchor);
  b->GetTransform().SetPosition({anchor.x + 1, anchor.y, anchor.z});
  s.attach->ReadjustPieces(5, 1);
  ASSERT_TRUE(InGroup(b));
  Transform* group = b->GetTransform().Parent();
  const Vec3 homeA = s.attach->initialPiecePosArray[4][1];
  group->SetPosition(group->Position() + (Vec3{homeA.x, homeA.y, anchor.z} - a->GetTransform().Position()));
  s.attach->ReadjustPieces(4, 1);
  s.attach->ReadjustPieces(5, 1);
  EXPECT_TRUE(s.attach->unplacedPieces.empty());
  EXPECT_EQ(s.complete->PlayCount(), 1);  // the host heard of it once
  EXPECT_TRUE(s.panelComplete->ActiveSelf());
}

TEST(AttachPiecesRecord, TheCompletionRecordOnlyRises) {
  struct Case {
    int rows;
    int picture;
    int stored;    // -1: absent
    int expected;  // -1: still absent
  };
  const Case cases[] = {{4, 3, -1, 1}, {4, 3, 1, 1},  {4, 0, 4, 4},   {16, 2, -1, 5},
                        {6, 1, 3, 3},  {14, 0, 2, 4}, {10, 0, -1, 3}, {5, 0, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows, picture " + std::to_string(c.picture));
    GameTestWorld t;
    const std::string key = "puzzleCompleto" + std::to_string(c.picture);
    if (c.stored >= 0) t.store->SetInt(key, c.stored);
    JigsawStage s = test::BuildJigsawStageOfSize(t, {c.rows, 1}, {1, static_cast<float>(c.rows)});
    s.ui->preselectedPuzzle = c.picture;
    // Every piece still lies at home: the first pass places them all and completes the puzzle.
    s.attach->ReadjustPieces(0, 0);
    EXPECT_TRUE(s.attach->unplacedPieces.empty());
    if (c.expected < 0) {
      EXPECT_FALSE(t.store->HasKey(key));
    } else {
      EXPECT_EQ(t.store->GetInt(key), c.expected);
    }
    // Sound and panel come also when no record is written.
    EXPECT_EQ(s.complete->PlayCount(), 1);
    EXPECT_TRUE(s.panelComplete->ActiveSelf());
  }
}

}  // namespace
}  // namespace jig
