// What a level asks the GPU to do, read off the world draw list: each piece's picture copy covers only
// its own cell (not the whole picture), and the stencil pass before it holds only the masks of the
// cells around it, so a larger grid costs in proportion to its pieces, not to their square.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_draw_list.h"
#include "scenarios/game_test_world.h"
#include "scenarios/swap_scenarios.h"
#include "swap/puzzle_grid.h"
#include "swap/puzzle_single_piece.h"

namespace jig {
namespace {

bool BoxesMeet(const std::array<Vec3, 4>& a, const std::array<Vec3, 4>& b) {
  auto lo = [](const std::array<Vec3, 4>& c, int axis) {
    float v = 1e30f;
    for (const Vec3& p : c) v = std::min(v, axis == 0 ? p.x : p.y);
    return v;
  };
  auto hi = [](const std::array<Vec3, 4>& c, int axis) {
    float v = -1e30f;
    for (const Vec3& p : c) v = std::max(v, axis == 0 ? p.x : p.y);
    return v;
  };
  return lo(a, 0) <= hi(b, 0) && lo(b, 0) <= hi(a, 0) && lo(a, 1) <= hi(b, 1) && lo(b, 1) <= hi(a, 1);
}

// A mask may reach the stencil as several quads (its transparent parts left out): the masks of a pass
// are counted by their objects.
size_t MaskCount(const StencilPassCmd& pass) {
  std::vector<uint64_t> sources;
  for (const MaskQuad& m : pass.masks) sources.push_back(m.sourceId);
  std::sort(sources.begin(), sources.end());
  return static_cast<size_t>(std::unique(sources.begin(), sources.end()) - sources.begin());
}

float QuadArea(const std::array<Vec3, 4>& c) {
  const Vec3 a = c[1] - c[0], b = c[3] - c[0];
  return std::abs(a.x * b.y - a.y * b.x);
}

TEST(PieceDrawing, PictureCopiesCoverTheirCellAndMeetOnlyTheirNeighboursMasks) {
  struct Case {
    Vec2i grid;
    MasksType type;
  };
  for (const Case& c :
       {Case{{4, 5}, MasksType::Triangle}, Case{{4, 5}, MasksType::Circle}, Case{{16, 20}, MasksType::Square}}) {
    SCOPED_TRACE(std::string(EnumName(c.type)) + " " + std::to_string(c.grid.x) + "x" + std::to_string(c.grid.y));
    test::GameTestWorld t;
    PuzzleStage stage = test::BuildStagedLevel(t.world, c.grid, c.type);
    t.Step(2);
    const size_t pieces = test::Pieces(stage).size();
    const Texture* picture = stage.spriteBG->sprite->texture.get();
    const float cellArea = stage.grid->scaledMaskSize.x * stage.grid->scaledMaskSize.y;

    DrawList list;
    BuildWorldDrawList(t.world, list);
    size_t copies = 0, maskQuads = 0;
    const StencilPassCmd* lastPass = nullptr;
    for (const DrawCommand& command : list.commands) {
      if (const auto* pass = std::get_if<StencilPassCmd>(&command)) {
        lastPass = pass;
        maskQuads += MaskCount(*pass);
      } else if (const auto* q = std::get_if<QuadCmd>(&command)) {
        if (q->texture != picture || q->stencil != StencilTest::Inside) continue;
        ++copies;
        EXPECT_LE(QuadArea(q->corners), cellArea * 1.1f) << "copy at order " << q->sortingOrder;
        // Of the pass it is drawn through (which pieces far apart may share), only its own mask and
        // those of the cells around it reach it (a triangle's box meets more of them).
        ASSERT_NE(lastPass, nullptr);
        std::vector<uint64_t> meetingMasks;
        for (const MaskQuad& m : lastPass->masks) {
          if (BoxesMeet(m.corners, q->corners)) meetingMasks.push_back(m.sourceId);
        }
        std::sort(meetingMasks.begin(), meetingMasks.end());
        const auto meeting =
            static_cast<size_t>(std::unique(meetingMasks.begin(), meetingMasks.end()) - meetingMasks.begin());
        EXPECT_GE(meeting, 1u) << "copy at order " << q->sortingOrder;
        EXPECT_LE(meeting, 12u) << "copy at order " << q->sortingOrder;
      }
    }
    EXPECT_EQ(copies, pieces);
    // The background's pass holds every home stencil; beyond that the work grows with the pieces.
    EXPECT_LE(maskQuads, pieces + 12 * pieces);
  }
}

TEST(PieceDrawing, ALiftedPieceStillShowsItsWholeCell) {
  test::GameTestWorld t;
  PuzzleStage stage = test::BuildTriangleLevel4x5(t.world);
  t.Step(2);
  PuzzleSinglePiece* lifted = test::Pieces(stage)[3];
  const float cellArea = stage.grid->scaledMaskSize.x * stage.grid->scaledMaskSize.y;
  t.Down(t.ScreenOf(lifted->GetTransform().Position()));
  t.Step(30);
  ASSERT_TRUE(lifted->isDragging);
  DrawList list;
  BuildWorldDrawList(t.world, list);
  const auto& copy = *lifted->spriteRenderer;
  const QuadCmd* drawn = nullptr;
  size_t pass = 0;
  for (const DrawCommand& command : list.commands) {
    if (const auto* p = std::get_if<StencilPassCmd>(&command)) pass = MaskCount(*p);
    if (const auto* q = std::get_if<QuadCmd>(&command); q && q->sourceId == copy.Object().InstanceId()) drawn = q;
    if (drawn) break;
  }
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(pass, 1u) << "raised, only its own mask acts on it";
  // Picked up it grows by kPickUpScale; the cut part grows with it.
  const float scale = PuzzleSinglePiece::kPickUpScale * PuzzleSinglePiece::kPickUpScale;
  EXPECT_GE(QuadArea(drawn->corners), cellArea * scale);
  EXPECT_LE(QuadArea(drawn->corners), cellArea * scale * 1.1f);
}

TEST(PieceDrawing, TheSlotsAndTheHomeStencilsAreDrawnOnlyWhileACellMayShow) {
  test::GameTestWorld t;
  PuzzleStage stage = test::BuildTriangleLevel4x5(t.world);
  t.Step(2);
  const uint64_t background = stage.spriteBG->Object().InstanceId();
  uint64_t slots = 0;
  for (const Transform* child : stage.board->GetTransform().Children()) {
    if (child->Object().Name() == "Slots") slots = child->Object().InstanceId();
  }
  ASSERT_NE(slots, 0u);
  const float board = stage.spriteBG->Size().x * stage.spriteBG->Size().y;
  struct Seen {
    float slotsShare = 0;  // of the board
    StencilTest backgroundTest = StencilTest::None;
    size_t backgroundMasks = 0;
  };
  auto look = [&] {
    DrawList list;
    BuildWorldDrawList(t.world, list);
    Seen seen;
    size_t pass = 0;
    for (const DrawCommand& command : list.commands) {
      if (const auto* p = std::get_if<StencilPassCmd>(&command)) pass = MaskCount(*p);
      const auto* q = std::get_if<QuadCmd>(&command);
      if (q && q->sourceId == slots) seen.slotsShare += QuadArea(q->corners) / board;
      if (q && q->sourceId == background) {
        seen.backgroundTest = q->stencil;
        seen.backgroundMasks = q->stencil == StencilTest::None ? 0 : pass;
      }
    }
    return seen;
  };
  const size_t pieces = test::Pieces(stage).size();
  // At rest every cell holds its piece: the picture is drawn plainly and hides the slots (but for a
  // hair along its edges, where its filter reaches past them).
  Seen rest = look();
  EXPECT_LT(rest.slotsShare, 0.02f);
  EXPECT_EQ(rest.backgroundTest, StencilTest::None);

  // A lifted piece uncovers its cell: the picture is cut around every home cell, over the slots.
  PuzzleSinglePiece* lifted = test::Pieces(stage)[3];
  const Vec2 at = t.ScreenOf(lifted->GetTransform().Position());
  t.Down(at);
  t.Step(2);
  t.Move(at + Vec2{25, 18});
  t.Step(30);
  ASSERT_TRUE(lifted->isDragging);
  Seen raised = look();
  EXPECT_NEAR(raised.slotsShare, 1, 1e-3f);
  EXPECT_EQ(raised.backgroundTest, StencilTest::Outside);
  EXPECT_EQ(raised.backgroundMasks, pieces);

  // Let go over no other piece, it glides back; settled, the cut is gone again.
  t.Up(at + Vec2{25, 18});
  t.StepSeconds(1);
  ASSERT_FALSE(lifted->isDragging);
  rest = look();
  EXPECT_LT(rest.slotsShare, 0.02f);
  EXPECT_EQ(rest.backgroundTest, StencilTest::None);

  // A picture that lets something through hides no slot: the cut comes back.
  Texture& picture = *stage.spriteBG->sprite->texture;
  picture.SetPixel(picture.Width() / 2, picture.Height() / 2, {0, 0, 0, 128});
  picture.Apply();
  t.Step(1);
  EXPECT_EQ(look().backgroundTest, StencilTest::Outside);
}

}  // namespace
}  // namespace jig
