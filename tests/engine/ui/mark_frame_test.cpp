// MarkFrame: a ring around its rectangle (never over it), whose stroke reads by shape: solid ink,
// a double line with the rim between, or dashes with gaps; high contrast makes it twice as thick.
#include "engine/ui/mark_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/render/mark_contrast.h"
#include "engine/ui/ui_draw_list.h"
#include "support/ui_test_support.h"

namespace jig::test {
namespace {

constexpr Vec2 kSize{200, 100};

class MarkFrameTest : public UiWorld {
 protected:
  // Rebuilds the draw list from the world on each call and keeps the quads in list order, which
  // Top() relies on as paint order.
  std::vector<QuadCmd> Quads() {
    list.Clear();
    BuildUiDrawList(world, list);
    std::vector<QuadCmd> out;
    for (const DrawCommand& c : list.commands) {
      if (const auto* q = std::get_if<QuadCmd>(&c)) out.push_back(*q);
    }
    return out;
  }
  // Bounding box of all corners. The extremes start inverted so the first corner replaces them;
  // with no quads the size would come out negative, so the test asserts that there are some first.
  static Rect Around(const std::vector<QuadCmd>& quads) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const QuadCmd& q : quads) {
      for (const Vec3& c : q.corners) {
        x0 = std::min(x0, c.x), y0 = std::min(y0, c.y), x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
      }
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  // The colour drawn last at a screen point; none when nothing covers it.
  static std::optional<Color> Top(const std::vector<QuadCmd>& quads, Vec2 p) {
    std::optional<Color> top;
    // No early exit: a later quad paints over an earlier one, so the last hit wins. Testing the
    // bounding box is exact only for upright rectangles.
    for (const QuadCmd& q : quads) {
      const Rect r = Around({q});
      if (r.Contains(p)) top = q.color;
    }
    return top;
  }
  DrawList list;
};

TEST_F(MarkFrameTest, EachStrokeIsARingOfItsOwnShapeAndHighContrastDoublesIt) {
  for (MarkStroke stroke : {MarkStroke::Solid, MarkStroke::Double, MarkStroke::Dashed}) {
    for (bool high : {false, true}) {
      SCOPED_TRACE(std::string(EnumName(stroke)) + (high ? ", high contrast" : ""));
      SceneObject* box = Box("Focus", {0.5f, 0.5f}, {0, 0}, kSize);
      MarkFrame* frame = box->AddComponent<MarkFrame>();
      frame->style.stroke = stroke;
      frame->style.width = 12;
      frame->style.rim = 2;
      frame->style.outset = 4;
      frame->style.dash = 20;
      // Set on both passes, because the world is shared by the whole loop and the high setting
      // would otherwise carry over to the next stroke.
      MarkContrast::Of(world).SetHigh(high);
      const MarkStyle drawn = frame->DrawnStyle();
      EXPECT_EQ(drawn, high ? Emphasised(frame->style) : frame->style);
      Step();

      const std::vector<QuadCmd> quads = Quads();
      ASSERT_FALSE(quads.empty());
      const Rect ring = Around(quads);
      // At normal contrast 4 + 12 + 2 = 18 on each side, so the 200 x 100 box gets a 236 x 136
      // ring.
      const float reach = drawn.outset + drawn.width + drawn.rim;
      EXPECT_NEAR(ring.width, kSize.x + 2 * reach, 0.01f);
      EXPECT_NEAR(ring.height, kSize.y + 2 * reach, 0.01f);
      const Vec2 centre = ring.Center();
      EXPECT_FALSE(Top(quads, centre)) << "the frame covers what it marks";
      // One pixel inside the box's right edge, where a stroke drawn inwards would show first.
      EXPECT_FALSE(Top(quads, centre + Vec2{kSize.x * 0.5f - 1, 0}));

      // Across the middle of the left side: ink, rim or nothing along the stroke's middle line.
      const float middle = centre.x - kSize.x * 0.5f - drawn.outset - drawn.width * 0.5f;
      const std::optional<Color> across = Top(quads, {middle, centre.y});
      int uncovered = 0;
      // Walks the left stroke from top to bottom in one-pixel steps, counting the points no quad
      // covers.
      for (float y = ring.y; y < ring.yMax(); y += 1) uncovered += Top(quads, {middle, y}) ? 0 : 1;
      switch (stroke) {
        case MarkStroke::Solid:
          EXPECT_EQ(across, drawn.ink);
          EXPECT_EQ(uncovered, 0);
          break;
        case MarkStroke::Double:
          EXPECT_EQ(across, drawn.rimColor) << "no gap between the two lines";
          // With width 12 this is 4.8 left of the middle line, inside the stroke's half width of
          // 6, so it hits the outer line.
          EXPECT_EQ(Top(quads, {middle - drawn.width * 0.4f, centre.y}), drawn.ink);
          break;
        case MarkStroke::Dashed:
          EXPECT_GT(uncovered, 10) << "no gaps between the dashes";
          break;
        case MarkStroke::None: break;
      }
      // Quads() collects from the whole world, so a frame left behind would be measured together
      // with the next one.
      world.Destroy(box);
      Step();
    }
  }
}

}  // namespace
}  // namespace jig::test
