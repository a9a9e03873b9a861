// Helpers for the GL pixel tests: an off-screen window + GL backend fixture, hand-built draw commands in
// pixel coordinates (an orthographic view where one world unit is one pixel, y up) and pixel reads
// addressed the same way. Tests skip with the reason when this machine cannot create GL off screen.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/draw_list.h"
#include "engine/render/world_draw_list.h"
#include "platform/gl/gl_backend.h"
#include "platform/desktop/sdl_screen.h"

namespace jig::test {

inline ViewCmd PixelView(int width, int height, bool depthTest = false) {
  ViewCmd view;
  view.viewProjection = Mat4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -10, 10);
  view.depthTest = depthTest;
  view.label = "world";
  return view;
}

// Corners of the pixel rectangle [x0, x1] x [y0, y1] (y up) in the draw list's corner order.
inline std::array<Vec3, 4> RectCorners(float x0, float y0, float x1, float y1, float z = 0) {
  return {Vec3{x0, y0, z}, Vec3{x1, y0, z}, Vec3{x1, y1, z}, Vec3{x0, y1, z}};
}

inline std::array<Vec2, 4> FullUvs() { return {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}; }

inline QuadCmd Quad(float x0, float y0, float x1, float y1, const Texture* texture, Color color = Color::White(),
                    StencilTest stencil = StencilTest::None) {
  QuadCmd q;
  q.corners = RectCorners(x0, y0, x1, y1);
  q.uvs = FullUvs();
  q.texture = texture;
  q.color = color;
  q.stencil = stencil;
  return q;
}

inline MaskQuad Mask(float x0, float y0, float x1, float y1, const Texture* texture, float cutoff = 0.2f) {
  MaskQuad m;
  m.corners = RectCorners(x0, y0, x1, y1);
  m.uvs = FullUvs();
  m.texture = texture;
  m.alphaCutoff = cutoff;
  return m;
}

// The pixel at (x, y) counted from the bottom-left, like the view's world units.
inline Rgba8 At(const Texture& frame, int x, int y) { return frame.GetPixel(x, frame.Height() - 1 - y); }

inline bool Near(Rgba8 a, Rgba8 b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

inline std::string Describe(Rgba8 c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a) +
         ")";
}

#define EXPECT_PIXEL(frame, x, y, expected)                                                               \
  EXPECT_TRUE(::jig::test::Near(::jig::test::At(frame, x, y), expected))                                  \
      << "pixel (" << (x) << "," << (y) << ") is " << ::jig::test::Describe(::jig::test::At(frame, x, y)) \
      << ", expected " << ::jig::test::Describe(expected)

class GlFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 64;

  void SetUp() override { Open(GlBackendOptions{}); }

  void Open(GlBackendOptions options, int width = kWidth, int height = kHeight) {
    backend.reset();
    window.reset();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions wo;
    wo.width = width;
    wo.height = height;
    wo.offscreen = true;
    WindowResult w = SdlScreen::Create(wo);
    if (!w.Ok()) GTEST_SKIP() << "No off-screen GL here: " << w.error;
    window = std::move(w.window);
    GlBackendResult b = GlBackend::Create(*window, options);
    ASSERT_TRUE(b.Ok()) << b.error;
    backend = std::move(b.backend);
  }

  void TearDown() override {
    backend.reset();
    window.reset();
  }

  DrawList NewList(Color clear = Color::Black()) const {
    DrawList list;
    list.clearColor = clear;
    list.commands.emplace_back(PixelView(window->DrawableSize().x, window->DrawableSize().y));
    return list;
  }

  Texture Draw(const DrawList& list) {
    backend->Execute(list);
    return backend->ReadPixels();
  }

  std::unique_ptr<SdlScreen> window;
  std::unique_ptr<GlBackend> backend;
};

// A whole world drawn off screen at half the reference screen (540 x 960, portrait): the fixture of
// the pixel tests of levels and puzzles. SetUp of a derived fixture calls this one first and stops
// when it skipped.
class GlWorldFixture : public GlFixture {
 protected:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  void SetUp() override { Open(GlBackendOptions{}, kWidth, kHeight); }

  Texture DrawWorld(World& world) {
    DrawList list;
    BuildWorldDrawList(world, list);
    return Draw(list);
  }
};

// A w x h picture whose red grows to the right and green upwards, so every texel says where it is.
inline TexturePtr RampTexture(int w, int h) {
  std::vector<Rgba8> pixels(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      pixels[static_cast<size_t>(y) * w + x] = {static_cast<uint8_t>(255.0f * (x + 0.5f) / w),
                                                static_cast<uint8_t>(255.0f * (h - y - 0.5f) / h), 128, 255};
    }
  }
  auto texture = std::make_shared<Texture>(w, h, std::move(pixels));
  texture->name = "ramp";
  return texture;
}

constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kBlack{0, 0, 0, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};

}  // namespace jig::test
