// Drawn with the GL backend off screen: every piece shows the part of the picture under its home
// cell wherever the shuffle put it, also while it is lifted over other pieces. The picture is a
// colour ramp, so the colour at a piece's centre tells which part of the picture it shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_draw_list.h"
#include "scenarios/game_test_world.h"
#include "scenarios/swap_scenarios.h"
#include "support/gl_test_support.h"
#include "swap/puzzle_grid.h"
#include "swap/puzzle_single_piece.h"
#include "swap/puzzles_group.h"

namespace jig {
namespace {

// r grows to the right, g grows upwards, b is constant.
SpritePtr RampPicture() { return Sprite::Create(test::RampTexture(360, 540), {0.5f, 0.5f}, 50, "ramp"); }

class SwapRenderTest : public test::GlWorldFixture {
 protected:
  void SetUp() override {
    GlWorldFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    t.world.SetScreenSize(backend->ScreenSize());
  }

  Texture Draw() { return DrawWorld(t.world); }

  // What the picture shows at a world point.
  Rgba8 PictureAt(const PuzzleStage& stage, Vec3 world) const {
    const Vec3 centre = stage.spriteBG->GetTransform().Position();
    const Vec2 size = stage.spriteBG->Size();
    // The centre gives 0.5 and so r = 127; a quarter of the width further left gives 0.25 and r =
    // 63. The point must lie inside the picture, or the result no longer fits a uint8_t.
    const float u = (world.x - centre.x) / size.x + 0.5f;
    const float v = (world.y - centre.y) / size.y + 0.5f;
    return {static_cast<uint8_t>(255 * u), static_cast<uint8_t>(255 * v), 128, 255};
  }

  // Pass as skip a piece whose centre is covered by another, since the pixel there belongs to the
  // upper one.
  void ExpectEveryPieceShowsItsHome(const PuzzleStage& stage, const Texture& frame,
                                    const PuzzleSinglePiece* skip = nullptr) {
    for (PuzzleSinglePiece* piece : test::Pieces(stage)) {
      if (piece == skip) continue;
      // Masks stay at the home cells and share their piece's name, which links a moved piece to
      // its home.
      const Transform* home = stage.masksParent->GetTransform().Find(piece->Object().Name());
      ASSERT_NE(home, nullptr);
      const Vec2 at = t.ScreenOf(piece->GetTransform().Position());
      const Rgba8 got = frame.GetPixel(static_cast<int>(at.x), static_cast<int>(at.y));
      const Rgba8 want = PictureAt(stage, home->Position());
      // A tolerance of 6 is about 2.4% of the ramp, or 8 texels across the 360 wide picture.
      EXPECT_NEAR(got.r, want.r, 6) << piece->Object().Name();
      EXPECT_NEAR(got.g, want.g, 6) << piece->Object().Name();
      EXPECT_NEAR(got.b, 128, 6) << piece->Object().Name();
    }
  }

  test::GameTestWorld t;
};

TEST_F(SwapRenderTest, ShuffledPiecesShowTheirHomePartsOfThePicture) {
  for (MasksType type : {MasksType::Square, MasksType::Triangle, MasksType::Circle}) {
    SCOPED_TRACE(EnumName(type));
    t.world.RegisterScene(90, [](World&) {});
    t.world.LoadSceneNow(90);
    PuzzleStage stage = BuildPuzzleStage(t.world);
    stage.grid->Initialize({4, 5}, type, RampPicture(), 0.7f);
    t.Step();
    const Texture frame = Draw();
    ASSERT_EQ(frame.Width(), kWidth);
    int moved = 0;
    for (PuzzleSinglePiece* p : test::Pieces(stage)) moved += p->currentGridPos != p->initialGridPos ? 1 : 0;
    // Without this, an unshuffled board would pass, as each piece would simply lie over its own
    // home.
    ASSERT_GT(moved, 10) << "the pieces are shuffled";
    ExpectEveryPieceShowsItsHome(stage, frame);
  }
}

TEST_F(SwapRenderTest, ALiftedPieceShowsOnlyItsOwnPictureOverTheOthers) {
  PuzzleStage stage = BuildPuzzleStage(t.world);
  stage.grid->Initialize({3, 4}, MasksType::Square, RampPicture(), 0.7f);
  t.Step();
  PuzzleSinglePiece* lifted = stage.group->puzzlesInGroup.front().Get();
  PuzzleSinglePiece* under = stage.group->puzzlesInGroup.back().Get();
  // The small offset keeps the two centres apart while the lifted piece still covers the centre of
  // the one below.
  const Vec3 over = under->GetTransform().Position() + Vec3{0.2f, 0.1f, 0};
  t.Down(t.ScreenOf(lifted->GetTransform().Position()));
  t.Step();
  t.Move(t.ScreenOf(over));
  t.Step(20);
  // A piece that never left its slot would also show the right colour, so the drag itself has to
  // be proved.
  ASSERT_TRUE(lifted->isDragging);
  const Texture frame = Draw();
  // Under the lifted piece its own home part shows, not the part of the piece below it.
  const Transform* home = stage.masksParent->GetTransform().Find(lifted->Object().Name());
  // Read from where the piece really is after the steps, not from the pointer target.
  const Vec2 at = t.ScreenOf(lifted->GetTransform().Position());
  const Rgba8 got = frame.GetPixel(static_cast<int>(at.x), static_cast<int>(at.y));
  const Rgba8 want = PictureAt(stage, home->Position());
  EXPECT_NEAR(got.r, want.r, 6);
  EXPECT_NEAR(got.g, want.g, 6);
  ExpectEveryPieceShowsItsHome(stage, frame, under);
}

// A large shuffled grid is drawn in few calls, its pieces batched wherever they do not meet; every piece
// must still show its own home part.
TEST_F(SwapRenderTest, ABatchedLargeGridShowsEveryPieceItsHomePart) {
  PuzzleStage stage = BuildPuzzleStage(t.world);
  stage.grid->Initialize({16, 20}, MasksType::Square, RampPicture(), 0.7f);
  t.Step();
  const Texture frame = Draw();
  EXPECT_LT(backend->LastFrameStats().drawCalls, 400) << "320 pieces, batched";
  ExpectEveryPieceShowsItsHome(stage, frame);
}

}  // namespace
}  // namespace jig
