// Drawn with the GL backend off screen. A solved 4-row puzzle shows the picture (a colour ramp, so a
// pixel's colour tells where in the picture it comes from) across the whole board, knobs included,
// with nothing of the table showing through; and a scattered 16-row puzzle with its shadows takes
// only a few draw calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/scene_object.h"
#include "engine/render/draw_list.h"
#include "engine/render/mark_contrast.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline_mark.h"
#include "engine/render/world_draw_list.h"
#include "jigsaw/table/attach_pieces.h"
#include "jigsaw/table/piece_marks.h"
#include "jigsaw/table/piece_outline.h"
#include "jigsaw/table/puzzle_template.h"
#include "scenarios/game_test_world.h"
#include "scenarios/jigsaw_scenarios.h"
#include "scenes/jigsaw_table.h"
#include "support/gl_test_support.h"

namespace jig {
namespace {

// r grows to the right, g grows upwards, b is constant.
TexturePtr RampPicture() { return test::RampTexture(360, 540); }

class JigsawRenderTest : public test::GlWorldFixture {
 protected:
  void SetUp() override {
    GlWorldFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    t.world.SetScreenSize(backend->ScreenSize());
  }
  Texture Draw() { return DrawWorld(t.world); }
  void SetPicture(const test::JigsawStage& s, const TexturePtr& picture) {
    for (MeshRenderer* r : s.root->GetComponentsInChildren<MeshRenderer>()) {
      if (r->Object().CompareTag("PiezaPuzzle") || r->Object().CompareTag("PiezaColocada")) {
        r->material->mainTexture = picture;
      }
    }
  }

  test::GameTestWorld t;
};

TEST_F(JigsawRenderTest, ASolvedFourRowPuzzleShowsTheWholePictureKnobsIncluded) {
  const Vec2 board = jigsaw_layout::kBoardSize;
  BuildJigsawTable(t.world);
  test::JigsawStage s = test::BuildJigsawStageOfSize(t, {4, 3}, board);
  SetPicture(s, RampPicture());
  s.attach->SnapPieceToGrid();  // every piece lies at home: all are placed
  ASSERT_TRUE(s.attach->unplacedPieces.empty());
  t.StepSeconds(PieceMarks::kPlacedSeconds + 0.1f);  // the placed marks have come and gone
  const Texture frame = Draw();
  ASSERT_EQ(frame.Width(), kWidth);

  auto expectPicture = [&](Vec2 p, int tolerance, const char* what) {
    const Vec2 at = t.ScreenOf({p.x, p.y, 1});
    const Rgba8 got = frame.GetPixel(static_cast<int>(at.x), static_cast<int>(at.y));
    const float u = p.x / board.x + 0.5f, v = p.y / board.y + 0.5f;
    EXPECT_NEAR(got.r, 255 * u, tolerance) << what << " at " << p.x << ", " << p.y;
    EXPECT_NEAR(got.g, 255 * v, tolerance) << what << " at " << p.x << ", " << p.y;
    EXPECT_NEAR(got.b, 128, tolerance) << what << " at " << p.x << ", " << p.y;
  };
  // Over the whole board, away from its outer frame: the picture, only lightly shaded at the seams.
  int close = 0, total = 0;
  for (int iy = 1; iy < 60; ++iy) {
    for (int ix = 1; ix < 40; ++ix) {
      const Vec2 p{(ix / 40.0f - 0.5f) * board.x, (iy / 60.0f - 0.5f) * board.y};
      const Vec2 at = t.ScreenOf({p.x, p.y, 1});
      const Rgba8 got = frame.GetPixel(static_cast<int>(at.x), static_cast<int>(at.y));
      const float u = p.x / board.x + 0.5f, v = p.y / board.y + 0.5f;
      const int dr = std::abs(got.r - static_cast<int>(255 * u)), dg = std::abs(got.g - static_cast<int>(255 * v));
      ASSERT_LT(std::max(dr, dg), 64) << "the table shows through at " << p.x << ", " << p.y;
      close += (dr <= 8 && dg <= 8) ? 1 : 0;
      ++total;
    }
  }
  EXPECT_GT(close, total * 9 / 10);
  // The heads of the knobs show the neighbour's part of the picture they reach into.
  const JigsawCut cut = JigsawCut::Generate(4, 3, board, 99);
  const Vec2 cell = cut.CellSize();
  const float h = std::min(cell.x, cell.y);
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k) {
      const KnobShape& knob = cut.KnobBelow(i, k);
      const Vec2 edge{cut.CellCenter(i, k).x - cell.x * 0.5f, cut.CellCenter(i, k).y - cell.y * 0.5f};
      const Vec2 head{edge.x + (0.5f + knob.shift) * cell.x, edge.y - knob.direction * 0.19f * knob.scale * h};
      expectPicture(head, 8, "knob head");
    }
  }
  // Placed pieces draw in one call: one picture, one material.
  EXPECT_EQ(backend->LastFrameStats().meshDrawCalls, 1);
}

TEST_F(JigsawRenderTest, APieceMarkShowsOverItsNeighboursAndHidesUnderAPieceInFront) {
  const Vec2 board = jigsaw_layout::kBoardSize;
  BuildJigsawTable(t.world);
  test::JigsawStage s = test::BuildJigsawStageOfSize(t, {4, 3}, board);
  SetPicture(s, RampPicture());
  SceneObject* marked = test::PieceAt(s, 1, 1);
  SceneObject* front = test::PieceAt(s, 1, 2);
  // The right neighbour slides a quarter cell over the marked piece, a step nearer the camera.
  const Vec2 cell{board.x / 3, board.y / 4};
  const Vec3 at = marked->GetTransform().Position();
  const Vec3 was = front->GetTransform().Position();
  front->GetTransform().SetPosition({was.x - cell.x * 0.25f, was.y, at.z - 0.01f});
  MarkContrast::Of(t.world).SetHigh(true);  // pure white ink: the ramp picture never has blue 255
  PieceMarks::Of(t.world).Show(*marked, MarkKind::Focus);
  t.Step();
  const MarkStyle look = PieceMarks::Of(t.world).MarkOf(*marked, MarkKind::Focus)->DrawnStyle();
  const Texture frame = Draw();

  // Along the straight parts of the left and right edges, clear of their knobs: the middle of the ink.
  const float out = look.outset + look.width * 0.5f;
  for (float dy : {-0.3f, 0.3f}) {
    const float y = at.y + dy * cell.y;
    const Vec2 left = t.ScreenOf({at.x - cell.x * 0.5f - out, y, 0});
    const Vec2 right = t.ScreenOf({at.x + cell.x * 0.5f + out, y, 0});
    const Rgba8 l = frame.GetPixel(static_cast<int>(left.x), static_cast<int>(left.y));
    const Rgba8 r = frame.GetPixel(static_cast<int>(right.x), static_cast<int>(right.y));
    EXPECT_TRUE(test::Near(l, test::kWhite, 8)) << "over the left neighbour: " << test::Describe(l);
    EXPECT_NEAR(r.b, 128, 8) << "under the piece in front, the picture shows: " << test::Describe(r);
  }
}

TEST_F(JigsawRenderTest, TheLargestPuzzleWithShadowsDrawsInAFewCalls) {
  test::JigsawStage s = test::BuildJigsawStage(t, 4);
  SetPicture(s, RampPicture());
  t.Step();
  Draw();
  const auto& stats = backend->LastFrameStats();
  EXPECT_LE(stats.meshDrawCalls, 3);  // pieces, then shadows
  EXPECT_GE(stats.meshDrawCalls, 2);
}

}  // namespace
}  // namespace jig
