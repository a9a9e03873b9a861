// The marks drawn off screen and read back in greyscale: every two looks must differ by a visible
// contrast over enough pixels to be told apart without colour, on a busy picture and on a flat one;
// high contrast must make the outlines thicker on screen. MARKS_DUMP=DIR writes every frame drawn as a
// PNG there, to look at the marks.
#include "shared/mark_looks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/image_codec.h"
#include "engine/render/mark_contrast.h"
#include "engine/render/outline_mark.h"
#include "support/gl_test_support.h"

namespace jig {
namespace {

constexpr int kSide = 200;
constexpr float kPiece = 110;  // the marked outline's side, in pixels
// Two greyscale pixels differ visibly at a quarter of the full range or more.
constexpr int kVisibleLuma = 64;
// Two marks are told apart when that many pixels differ visibly: a 4-pixel-wide streak along a fifth
// of the outline.
constexpr int kTellApartPixels = 90;

std::vector<Vec2> Circle(float diameter) {
  std::vector<Vec2> points;
  for (int i = 0; i < 64; ++i) {
    const float t = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 64;
    points.push_back(Vec2{std::cos(t), std::sin(t)} * (diameter * 0.5f));
  }
  return points;
}

std::vector<Vec2> Square(float side) {
  const float h = side * 0.5f;
  return {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
}

using Grey = std::vector<int>;

class MarkLooksTest : public test::GlFixture {
 protected:
  void SetUp() override { Open(GlBackendOptions{}, kSide, kSide); }

  // The picture under the mark: a colour ramp (light and dark parts), or flat mid grey.
  void DrawBackground(DrawList& list, bool busy) {
    if (busy && !ramp) ramp = test::RampTexture(64, 64);
    list.commands.emplace_back(test::Quad(0, 0, kSide, kSide, busy ? ramp.get() : nullptr,
                                          busy ? Color::White() : Color{0.5f, 0.5f, 0.5f, 1}));
  }

  // The frame in greyscale (luma, 0..255), row by row from the top; no mark when `style` is null.
  Grey Render(const std::vector<Vec2>& outline, const MarkStyle* style, bool busy, bool high = false) {
    MarkContrast::Of(world).SetHigh(high);
    DrawList list = NewList();
    DrawBackground(list, busy);
    if (style) {
      mark->SetOutline(outline);
      mark->SetStyle(*style);
      MeshCmd cmd;
      cmd.mesh = &mark->DrawnMesh();
      cmd.model = Mat4::TRS({kSide * 0.5f, kSide * 0.5f, 0}, Quat::Identity(), {1, 1, 1});
      cmd.color = Color::White();
      list.commands.emplace_back(cmd);
    }
    const Texture frame = Draw(list);
    if (const char* dir = std::getenv("MARKS_DUMP")) {
      (void)WritePngFile(frame, std::string(dir) + "/" + std::to_string(dumped++) + ".png");
    }
    Grey grey;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const Rgba8 p = frame.GetPixel(x, y);
        grey.push_back(static_cast<int>(std::lround(0.299 * p.r + 0.587 * p.g + 0.114 * p.b)));
      }
    }
    return grey;
  }

  static int VisiblyDifferent(const Grey& a, const Grey& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += std::abs(a[i] - b[i]) >= kVisibleLuma ? 1 : 0;
    return n;
  }

  // The widest run, from the left edge inwards, of pixels that differ from the background on a row near
  // the middle (a dashed stroke may have a gap on any one row).
  static int StrokeAcross(const Grey& marked, const Grey& plain) {
    int widest = 0;
    for (int row = kSide / 2 - 20; row <= kSide / 2 + 20; ++row) {
      int first = -1, last = -1;
      for (int x = 0; x < kSide / 2; ++x) {
        const size_t i = static_cast<size_t>(row) * kSide + x;
        if (std::abs(marked[i] - plain[i]) < kVisibleLuma / 2) continue;
        if (first < 0) first = x;
        last = x;
      }
      if (first >= 0) widest = std::max(widest, last - first + 1);
    }
    return widest;
  }

  World world{WorldOptions{}};
  OutlineMark* mark = world.CreateObject("Mark")->AddComponent<OutlineMark>();
  TexturePtr ramp;
  int dumped = 0;
};

TEST_F(MarkLooksTest, EveryTwoMarksDifferInGreyscale) {
  const struct {
    const char* name;
    std::vector<Vec2> outline;
    bool busy;
  } cases[] = {
      {"circle on a picture", Circle(kPiece), true},
      {"square on a picture", Square(kPiece), true},
      {"square on flat grey", Square(kPiece), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<std::string, Grey>> shots{{"no mark", Render(c.outline, nullptr, c.busy)}};
    for (MarkKind kind : kMarkKinds) {
      const MarkStyle style = MarkLook(kind, kPiece);
      shots.emplace_back(EnumName(kind), Render(c.outline, &style, c.busy));
    }
    for (size_t i = 0; i < shots.size(); ++i) {
      for (size_t k = i + 1; k < shots.size(); ++k) {
        EXPECT_GE(VisiblyDifferent(shots[i].second, shots[k].second), kTellApartPixels)
            << shots[i].first << " and " << shots[k].first << " look alike in greyscale";
      }
    }
  }
}

TEST_F(MarkLooksTest, HighContrastThickensEveryOutline) {
  const std::vector<Vec2> outline = Square(kPiece);
  const Grey plain = Render(outline, nullptr, false);
  for (MarkKind kind : {MarkKind::Selected, MarkKind::Lifted, MarkKind::Focus, MarkKind::Hint, MarkKind::Placed}) {
    SCOPED_TRACE(EnumName(kind));
    const MarkStyle style = MarkLook(kind, kPiece);
    const int normal = StrokeAcross(Render(outline, &style, false), plain);
    const int high = StrokeAcross(Render(outline, &style, false, true), plain);
    EXPECT_GE(normal, 3);
    EXPECT_GE(high, normal * 17 / 10) << "normal " << normal << " px, high contrast " << high << " px";
  }
}

}  // namespace
}  // namespace jig
