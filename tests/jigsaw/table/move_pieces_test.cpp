// MovePieces through the pointer, on the 4-row puzzle of the scene's templates, scattered.
#include "jigsaw/table/move_pieces.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "jigsaw/table/attach_pieces.h"
#include "jigsaw/table/free_table.h"
#include "jigsaw/table/jigsaw_names.h"
#include "jigsaw/table/piece_marks.h"
#include "jigsaw/table/table_history.h"
#include "engine/audio/audio_source.h"
#include "scenarios/jigsaw_scenarios.h"

namespace jig {
namespace {

using test::GameTestWorld;
using test::JigsawStage;
using test::PieceAt;
using test::ShadowShown;

class MovePiecesTest : public ::testing::Test {
 protected:
  GameTestWorld t;
  JigsawStage s = test::BuildJigsawStage(t, 0);

  // Lays two pieces apart from each other and from the strip, so a press picks exactly one.
  void Spread(SceneObject* a, SceneObject* b) {
    a->GetTransform().SetPosition({-1.2f, 3.6f, -0.001f});
    b->GetTransform().SetPosition({1.2f, 3.6f, -0.002f});
  }
  Vec3 Pos(SceneObject* o) const { return o->GetTransform().Position(); }
};

TEST_F(MovePiecesTest, PressesThatHitNoLoosePieceChangeNothing) {
  SceneObject* placed = PieceAt(s, 0, 0);
  placed->GetTransform().SetPosition(s.attach->initialPiecePosArray[0][0]);
  s.attach->SnapPieceToGrid();
  ASSERT_EQ(placed->Tag(), kTagPlacedPiece);
  const float z = s.move->zPos;
  for (Vec3 at :
       {Vec3{0, -4.5f, 0} /* empty table */, Pos(placed) /* a placed piece */, Vec3{0.2f, -2, 0} /* the board */}) {
    t.Down(t.ScreenOf(at));
    t.Step();
    EXPECT_FALSE(s.move->isSelected);
    EXPECT_EQ(s.move->zPos, z);
    t.Up(t.ScreenOf(at));
    t.Step();
  }
  // A release with nothing held does nothing either.
  t.Up(t.ScreenOf({0, 0, 0}));
  t.Step();
  EXPECT_FALSE(s.move->isSelected);
}

TEST_F(MovePiecesTest, EachPickLiesInFrontAndADropStaysAtItsPickDepth) {
  SceneObject* a = PieceAt(s, 0, 0);
  SceneObject* b = PieceAt(s, 3, 2);
  Spread(a, b);
  // The scatter laid the other ten down to -0.011 at most: the first pick goes a step in front of them.
  t.DragWorld(Pos(a), {-1.5f, 1.5f, 0});
  EXPECT_NEAR(Pos(a).z, -0.021f, 1e-6f);
  EXPECT_NEAR(Pos(a).x, -1.5f, 1e-3f);
  EXPECT_NEAR(Pos(a).y, 1.5f, 1e-3f);
  EXPECT_TRUE(ShadowShown(a));
  t.DragWorld(Pos(b), {1.5f, 1.5f, 0});
  EXPECT_NEAR(Pos(b).z, -0.031f, 1e-6f);
  EXPECT_NEAR(Pos(a).z, -0.021f, 1e-6f);
  EXPECT_FALSE(s.move->isSelected);
  EXPECT_FALSE(s.move->clickedPiece);
  EXPECT_TRUE(s.move->movedPieces.empty());
}

TEST_F(MovePiecesTest, HoldingHidesTheShadowAndTheGrabPointStaysUnderThePointer) {
  SceneObject* a = PieceAt(s, 1, 1);
  Spread(a, PieceAt(s, 0, 0));
  const Vec3 grab = Pos(a) + Vec3{0.2f, -0.1f, 0};
  t.Down(t.ScreenOf(grab));
  t.Step();
  ASSERT_TRUE(s.move->isSelected);
  EXPECT_EQ(s.move->clickedPiece.Get(), a);
  EXPECT_NEAR(s.move->offset.x, 0.2f, 1e-3f);
  EXPECT_NEAR(s.move->offset.y, -0.1f, 1e-3f);
  EXPECT_EQ(s.move->offset.z, 0);
  EXPECT_FALSE(ShadowShown(a));
  t.Move(t.ScreenOf({0, 0, 0}));
  t.Step();
  EXPECT_NEAR(Pos(a).x, -0.2f, 1e-3f);
  EXPECT_NEAR(Pos(a).y, 0.1f, 1e-3f);
  t.Up(t.ScreenOf({0, 0, 0}));
  t.Step();
  EXPECT_TRUE(ShadowShown(a));
}

TEST_F(MovePiecesTest, AGroupMovesRigidlyWhicheverMemberIsGrabbed) {
  SceneObject* a = PieceAt(s, 2, 0);
  SceneObject* b = PieceAt(s, 2, 1);
  Spread(a, b);
  // Drop b just right of a: they join.
  const Vec3 target = Pos(a) + Vec3{s.attach->distanceBetweenPieces[0][2].right + 0.03f, 0.02f, 0};
  t.DragWorld(Pos(b), target);
  ASSERT_EQ(a->GetTransform().Parent(), b->GetTransform().Parent());
  ASSERT_EQ(a->GetTransform().Parent()->Object().Name(), kGroupName);
  const Vec3 gap = Pos(b) - Pos(a);
  // Grab the group by its left member and move it.
  t.Down(t.ScreenOf(Pos(a)));
  t.Step();
  ASSERT_TRUE(s.move->isSelected);
  EXPECT_EQ(s.move->clickedPiece->Name(), kGroupName);
  ASSERT_EQ(s.move->movedPieces.size(), 2u);
  EXPECT_FALSE(ShadowShown(a));
  EXPECT_FALSE(ShadowShown(b));
  // Re-anchored on the grabbed piece: the group's origin is where a is.
  EXPECT_NEAR(s.move->clickedPiece->GetTransform().Position().x, Pos(a).x, 1e-5f);
  t.Move(t.ScreenOf({-1.0f, 1.0f, 0}));
  t.Step();
  t.Up(t.ScreenOf({-1.0f, 1.0f, 0}));
  t.Step();
  EXPECT_NEAR(Pos(a).x, -1.0f, 1e-3f);
  EXPECT_NEAR(Pos(b).x - Pos(a).x, gap.x, 1e-4f);
  EXPECT_NEAR(Pos(b).y - Pos(a).y, gap.y, 1e-4f);
  EXPECT_FLOAT_EQ(Pos(a).z, s.move->zPos);
  EXPECT_FLOAT_EQ(Pos(b).z, s.move->zPos);
  EXPECT_TRUE(ShadowShown(a));
  EXPECT_TRUE(ShadowShown(b));
}

// A hold whose release never arrived (a full-screen advert took the pointer): the next press is a
// new pick while the old piece is still held.
TEST_F(MovePiecesTest, APressWhileHoldingPicksTheOtherPieceAndAMissKeepsTheHold) {
  SceneObject* a = PieceAt(s, 0, 1);
  SceneObject* b = PieceAt(s, 3, 1);
  Spread(a, b);
  auto holdAThenLoseTheRelease = [&] {
    t.Down(t.ScreenOf(Pos(a)));
    t.Step();
    t.Move(t.ScreenOf({-1.0f, 2.0f, 0}));
    t.Step();
    Pointer::Of(t.world).SetBlocked(true);
    t.Up(t.ScreenOf({-1.0f, 2.0f, 0}));  // the advert takes the release
    t.Step();
    Pointer::Of(t.world).SetBlocked(false);
    ASSERT_TRUE(s.move->isSelected);
  };
  holdAThenLoseTheRelease();
  t.Down(t.ScreenOf({0, -4.5f, 0}));  // hits nothing: a stays in hand and follows
  t.Step();
  EXPECT_EQ(s.move->clickedPiece.Get(), a);
  EXPECT_TRUE(s.move->isSelected);
  EXPECT_NEAR(Pos(a).y, -4.5f, 1e-3f);
  t.Up(t.ScreenOf({0, -4.5f, 0}));
  t.Step();
  EXPECT_FALSE(s.move->isSelected);

  holdAThenLoseTheRelease();
  const Vec3 left = Pos(a);
  t.Down(t.ScreenOf(Pos(b)));  // takes b; a is dropped where it was, with its shadow and its pass
  t.Step();
  EXPECT_EQ(s.move->clickedPiece.Get(), b);
  EXPECT_NEAR(Pos(a).x, left.x, 1e-5f);
  EXPECT_NEAR(Pos(a).y, left.y, 1e-5f);
  EXPECT_TRUE(ShadowShown(a));
  EXPECT_EQ(s.move->movedPieces.size(), 1u);
  t.Up(t.ScreenOf(Pos(b)));  // a tap: b is lifted, and a second tap puts it back
  t.Step();
  EXPECT_EQ(s.move->Lifted(), b);
  t.Down(t.ScreenOf(Pos(b)));
  t.Up(t.ScreenOf(Pos(b)));
  t.Step();
  EXPECT_FALSE(s.move->isSelected);

  // Held again and then pressed onto b after being moved next to its neighbour: the drop of a joins
  // them before b is taken.
  SceneObject* c = PieceAt(s, 0, 2);
  c->GetTransform().SetPosition({1.2f, 0.6f, -0.003f});
  t.Down(t.ScreenOf(Pos(a)));
  t.Step();
  const Vec3 beside = Pos(c) - Vec3{s.attach->distanceBetweenPieces[2][0].left, 0, 0};
  t.Move(t.ScreenOf(beside));
  t.Step();
  Pointer::Of(t.world).SetBlocked(true);
  t.Up(t.ScreenOf(beside));
  t.Step();
  Pointer::Of(t.world).SetBlocked(false);
  t.Down(t.ScreenOf(Pos(b)));
  t.Step();
  EXPECT_EQ(a->GetTransform().Parent(), c->GetTransform().Parent());
  EXPECT_EQ(a->GetTransform().Parent()->Object().Name(), kGroupName);
}

// Play without dragging: a tap lifts, a tap elsewhere puts down with the drop's snapping and sound.
TEST_F(MovePiecesTest, ATapLiftsAGroupAndATapAtHomePlacesItAsADropWould) {
  auto* history = s.controller->AddComponent<TableHistory>();
  SceneObject* a = PieceAt(s, 0, 0);
  SceneObject* b = PieceAt(s, 0, 1);
  Spread(a, b);
  t.DragWorld(Pos(b), Pos(a) + Vec3{s.attach->distanceBetweenPieces[0][0].right + 0.03f, 0.02f, 0});
  ASSERT_EQ(a->GetTransform().Parent(), b->GetTransform().Parent());
  const Vec3 gap = Pos(b) - Pos(a);
  const size_t steps = history->UndoSteps();
  const Vec3 was = Pos(a);

  t.Down(t.ScreenOf(Pos(a)));
  t.Up(t.ScreenOf(Pos(a)));
  t.Step();
  ASSERT_NE(s.move->Lifted(), nullptr);
  EXPECT_EQ(s.move->Lifted()->Name(), kGroupName);
  EXPECT_EQ(s.move->movedPieces.size(), 2u);
  EXPECT_FALSE(ShadowShown(a));
  EXPECT_FALSE(ShadowShown(b));
  PieceMarks& marks = PieceMarks::Of(t.world);
  EXPECT_TRUE(marks.IsShown(*a, MarkKind::Lifted) && marks.IsShown(*b, MarkKind::Lifted)) << "both marked lifted";
  EXPECT_NEAR(Pos(a).x, was.x, 1e-5f);
  EXPECT_NEAR(Pos(a).y, was.y, 1e-5f);
  EXPECT_LT(Pos(a).z, was.z) << "lifted in front of the table";
  // The pointer wandering about does not carry it, nor does undo take it from the hand.
  t.Move(t.ScreenOf({0, 0, 0}));
  t.Step();
  EXPECT_NEAR(Pos(a).x, was.x, 1e-5f);
  EXPECT_FALSE(history->Undo());

  const int placedSounds = s.settle->PlayCount();
  const Vec3 home = s.attach->initialPiecePosArray[0][0] + Vec3{0.02f, -0.02f, 0};
  t.Down(t.ScreenOf(home));
  t.Up(t.ScreenOf(home));
  t.Step();
  EXPECT_EQ(s.move->Lifted(), nullptr);
  EXPECT_FALSE(s.move->isSelected);
  EXPECT_EQ(a->Tag(), kTagPlacedPiece);
  EXPECT_EQ(b->Tag(), kTagPlacedPiece);
  EXPECT_FALSE(marks.IsShown(*a, MarkKind::Lifted) || marks.IsShown(*b, MarkKind::Lifted));
  EXPECT_EQ(s.settle->PlayCount(), placedSounds + 1);
  EXPECT_EQ(history->UndoSteps(), steps + 1);
  ASSERT_TRUE(history->Undo());
  EXPECT_EQ(a->Tag(), kTagLoosePiece);
  EXPECT_NEAR(Pos(a).x, was.x, 1e-5f);
  EXPECT_NEAR(Pos(a).y, was.y, 1e-5f);
  EXPECT_NEAR(Pos(b).x - Pos(a).x, gap.x, 1e-4f);
}

TEST_F(MovePiecesTest, ASecondTapPutsTheLiftedPieceBackAndADragTakesItOrAnother) {
  auto* history = s.controller->AddComponent<TableHistory>();
  SceneObject* a = PieceAt(s, 1, 1);
  SceneObject* b = PieceAt(s, 3, 0);
  Spread(a, b);
  const Vec3 was = Pos(a);
  auto tap = [&](Vec3 at) {
    t.Down(t.ScreenOf(at));
    t.Up(t.ScreenOf(at));
    t.Step();
  };
  tap(Pos(a));
  ASSERT_EQ(s.move->Lifted(), a);
  tap(Pos(a) + Vec3{0.1f, 0.1f, 0});
  EXPECT_EQ(s.move->Lifted(), nullptr);
  EXPECT_FALSE(s.move->isSelected);
  EXPECT_EQ(Pos(a), was) << "back exactly, depth too";
  EXPECT_TRUE(ShadowShown(a));
  EXPECT_FALSE(PieceMarks::Of(t.world).IsShown(*a, MarkKind::Lifted));
  EXPECT_EQ(history->UndoSteps(), 0u);
  // A help puts it back first, and moves the table as it lies (one step, undone as one).
  tap(Pos(a));
  s.ui->SortRemainingPieces();
  EXPECT_EQ(s.move->Lifted(), nullptr);
  t.StepSeconds(0.5f);
  EXPECT_EQ(history->UndoSteps(), 1u);
  ASSERT_TRUE(history->Undo());
  EXPECT_EQ(Pos(a), was);
  // Play stopping (a menu opened) puts a lifted piece back too.
  tap(Pos(a));
  ASSERT_EQ(s.move->Lifted(), a);
  s.move->isPuzzlePlaying = false;
  t.Step();
  EXPECT_EQ(s.move->Lifted(), nullptr);
  EXPECT_EQ(Pos(a), was);
  s.move->isPuzzlePlaying = true;

  // Lifted, then dragged from itself: it follows the hand and drops where the drag ends.
  tap(Pos(a));
  t.DragWorld(Pos(a) + Vec3{0.1f, 0, 0}, {-0.5f, 1.0f, 0});
  EXPECT_FALSE(s.move->isSelected);
  EXPECT_NEAR(Pos(a).x, -0.6f, 1e-3f);
  EXPECT_NEAR(Pos(a).y, 1.0f, 1e-3f);
  EXPECT_EQ(history->UndoSteps(), 1u);

  // Lifted, then a drag from another piece: the lifted one goes back, the other one travels.
  const Vec3 before = Pos(a);
  tap(Pos(a));
  t.DragWorld(Pos(b), {1.5f, 1.0f, 0});
  EXPECT_NEAR(Pos(a).x, before.x, 1e-5f);
  EXPECT_NEAR(Pos(a).y, before.y, 1e-5f);
  EXPECT_TRUE(ShadowShown(a));
  EXPECT_NEAR(Pos(b).x, 1.5f, 1e-3f);
  EXPECT_FALSE(s.move->isSelected);
}

// Off the window, under a strip: the drop comes back inside the free table with the same glide.
TEST_F(MovePiecesTest, ADropOutOfReachGlidesBackInsideTheFreeTable) {
  SceneObject* a = PieceAt(s, 0, 0);
  Spread(a, PieceAt(s, 1, 0));
  const Rect area{-2.5f, -4, 5, 9};
  s.move->freeTable = [area] { return area; };
  for (Vec3 to : {Vec3{0, -5.8f, 0}, Vec3{3.3f, 1, 0}, Vec3{-3.3f, 6.5f, 0}, Vec3{0.5f, 0.5f, 0}}) {
    t.DragWorld(Pos(a), to);
    t.StepSeconds(0.4f);
    const Rect box = *DrawnRect(*a);
    EXPECT_GE(box.x, area.x - 1e-4f) << to.x << "," << to.y;
    EXPECT_LE(box.xMax(), area.xMax() + 1e-4f) << to.x << "," << to.y;
    EXPECT_GE(box.y, area.y - 1e-4f) << to.x << "," << to.y;
    EXPECT_LE(box.yMax(), area.yMax() + 1e-4f) << to.x << "," << to.y;
    if (to.x == 0.5f) {
      EXPECT_NEAR(Pos(a).x, 0.5f, 1e-3f);  // inside: left alone
    }
    // And it can be picked where it came to rest: a tap lifts it, a second tap puts it back.
    t.Down(t.ScreenOf(Pos(a)));
    t.Step();
    EXPECT_EQ(s.move->clickedPiece.Get(), a);
    t.Up(t.ScreenOf(Pos(a)));
    t.Step();
    EXPECT_EQ(s.move->Lifted(), a);
    t.Down(t.ScreenOf(Pos(a)));
    t.Up(t.ScreenOf(Pos(a)));
    t.Step();
    EXPECT_FALSE(s.move->isSelected);
    t.StepSeconds(0.4f);
  }
}

// A clear strip over the table (a layout rectangle that catches nothing visible) lets presses through.
TEST_F(MovePiecesTest, APressThroughATransparentStripPicksThePieceUnderIt) {
  SceneObject* a = PieceAt(s, 0, 0);
  Spread(a, PieceAt(s, 1, 0));
  SceneObject* canvas = CreateCanvas(t.world, "Canvas");
  SceneObject* strip = CreateUiObject(t.world, "Strip", canvas);
  const Vec2 screen = t.ScreenOf(Pos(a));
  strip->GetComponent<UiRect>()->SetFixed({0, 1}, {screen.x, -screen.y}, {400, 200});
  strip->AddComponent<Image>()->color = Color::Clear();
  t.Step();
  t.Down(screen);
  t.Step();
  EXPECT_EQ(s.move->clickedPiece.Get(), a);
}

TEST_F(MovePiecesTest, NothingHappensWhileThePuzzleIsNotPlaying) {
  SceneObject* a = PieceAt(s, 0, 0);
  Spread(a, PieceAt(s, 1, 0));
  s.move->isPuzzlePlaying = false;
  const Vec3 before = Pos(a);
  t.DragWorld(before, {0, 0, 0});
  EXPECT_EQ(Pos(a).x, before.x);
  EXPECT_FALSE(s.move->isSelected);
  EXPECT_EQ(s.move->zPos, 0);
}

// The press goes to the interface alone: the piece under a button stays on the table.
TEST_F(MovePiecesTest, APressOnAButtonDoesNotPickThePieceUnderIt) {
  SceneObject* a = PieceAt(s, 0, 0);
  Spread(a, PieceAt(s, 1, 0));
  SceneObject* canvas = CreateCanvas(t.world, "Canvas");
  SceneObject* buttonObject = CreateUiObject(t.world, "Button", canvas);
  const Vec2 screen = t.ScreenOf(Pos(a));
  buttonObject->GetComponent<UiRect>()->SetFixed({0, 1}, {screen.x, -screen.y}, {200, 200});
  buttonObject->AddComponent<Image>();
  int taps = 0;
  buttonObject->AddComponent<Button>()->onClick.AddListener([&taps] { ++taps; });
  t.Step();
  const Vec3 before = Pos(a);
  t.Drag(screen, t.ScreenOf({0, 0, 0}));
  EXPECT_EQ(Pos(a).x, before.x);
  EXPECT_EQ(s.move->zPos, 0);
}

}  // namespace
}  // namespace jig
