// GL backend frame cost off screen at the reference 1080 x 1920: a level-like frame of 40 masked,
// textured pieces (one stencil pass each) and 60 plain interface quads. Software GL (llvmpipe) is
// the floor here; the "no finish" figure is our CPU side plus the driver's submission.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/draw_list.h"
#include "platform/gl/gl_backend.h"
#include "platform/desktop/sdl_screen.h"

namespace jig {
namespace {

// Holds what one benchmark draws with. The backend is created from the window, so it is declared
// after it and destroyed before it. The list's commands keep raw pointers to the textures here, so
// the scene must stay at one address while the list is in use.
struct GlScene {
  std::unique_ptr<SdlScreen> window;
  std::unique_ptr<GlBackend> backend;
  Texture picture, mask, button;
  DrawList list;
  std::string error;
};

Texture Gradient(int w, int h) {
  Texture t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t.SetPixel(x, y, {static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(y * 255 / h), 140, 255});
  return t;
}

// A circle mask with a soft edge, like the piece masks.
Texture CircleMask(int size) {
  Texture t(size, size);
  const float r = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distance is taken from the pixel's centre, and alpha falls over the outermost two pixels:
      // at size 256 the radius is 128, so a distance of 126 gives 1, 127 gives 0.5 and 128 or more
      // gives 0.
      const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
      const float a = std::clamp((r - d) / 2.0f, 0.0f, 1.0f);
      t.SetPixel(x, y, {255, 255, 255, static_cast<uint8_t>(a * 255)});
    }
  return t;
}

// Never returns null: on failure the backend stays null and error holds the reason, which callers
// check before drawing.
std::unique_ptr<GlScene> MakeScene() {
  auto scene = std::make_unique<GlScene>();
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions options;
  options.width = 1080;
  options.height = 1920;
  options.offscreen = true;
  WindowResult w = SdlScreen::Create(options);
  if (!w.Ok()) {
    scene->error = w.error;
    return scene;
  }
  scene->window = std::move(w.window);
  GlBackendResult b = GlBackend::Create(*scene->window);
  if (!b.Ok()) {
    scene->error = b.error;
    return scene;
  }
  scene->backend = std::move(b.backend);
  scene->picture = Gradient(720, 1080);
  scene->mask = CircleMask(256);
  scene->button = Gradient(256, 128);

  DrawList& list = scene->list;
  ViewCmd world;
  // One world unit is one pixel of the 1080 x 1920 window, so the corners below are pixel
  // positions.
  world.viewProjection = Mat4::Ortho(0, 1080, 0, 1920, -10, 10);
  list.commands.emplace_back(world);
  // 5 x 8 pieces of 200 x 200 px, each cut from its part of the picture by its own mask.
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 5; ++col) {
      const float x0 = 40 + col * 200.0f, y0 = 160 + row * 200.0f, x1 = x0 + 200, y1 = y0 + 200;
      const std::array<Vec3, 4> corners{Vec3{x0, y0}, Vec3{x1, y0}, Vec3{x1, y1}, Vec3{x0, y1}};
      // Each piece shows a fifth of the picture's width and an eighth of its height: column 2, row
      // 4 takes u 0.4 to 0.6 and v 0.5 to 0.625.
      const float u0 = col / 5.0f, v0 = row / 8.0f, u1 = u0 + 0.2f, v1 = v0 + 0.125f;
      MaskQuad m;
      m.corners = corners;
      m.uvs = {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}};
      m.texture = &scene->mask;
      // The mask pass must come just before its piece, whose quad is drawn only inside the
      // stencil. One pass per piece also keeps the 40 quads from forming one run.
      list.commands.emplace_back(StencilPassCmd{{m}});
      QuadCmd piece;
      piece.corners = corners;
      piece.uvs = {Vec2{u0, v0}, Vec2{u1, v0}, Vec2{u1, v1}, Vec2{u0, v1}};
      piece.texture = &scene->picture;
      piece.stencil = StencilTest::Inside;
      list.commands.emplace_back(piece);
    }
  }
  ViewCmd ui = world;
  ui.label = "ui";
  list.commands.emplace_back(ui);
  for (int i = 0; i < 60; ++i) {
    // Ten columns by six rows, starting above the pieces' top edge at 1760 and ending at 1898,
    // within the screen.
    const float x0 = (i % 10) * 108.0f, y0 = 1780 + (i / 10) * 20.0f;
    QuadCmd q;
    q.corners = {Vec3{x0, y0}, Vec3{x0 + 100, y0}, Vec3{x0 + 100, y0 + 18}, Vec3{x0, y0 + 18}};
    q.uvs = {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}};
    // Every third quad has no texture, so neighbouring quads often differ in texture: 20 plain, 40
    // textured.
    q.texture = i % 3 == 0 ? nullptr : &scene->button;
    q.color = Color{1, 1, 1, 0.8f};
    list.commands.emplace_back(q);
  }
  return scene;
}

void BM_GlFrameMaskedLevel(benchmark::State& state) {
  auto scene = MakeScene();
  if (!scene->backend) {
    state.SkipWithError(scene->error.c_str());
    return;
  }
  scene->backend->Execute(scene->list);  // first frame uploads the textures
  glFinish();
  for (auto _ : state) {
    scene->backend->Execute(scene->list);
    // Waiting inside the timed loop counts the drawing itself, not just its submission.
    glFinish();
  }
  const auto& stats = scene->backend->LastFrameStats();
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["stencilPasses"] = stats.stencilPasses;
}
// Wall time is used because software GL may rasterize on other threads, whose work this thread's
// CPU time would miss.
BENCHMARK(BM_GlFrameMaskedLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GlExecuteNoFinish(benchmark::State& state) {
  auto scene = MakeScene();
  if (!scene->backend) {
    state.SkipWithError(scene->error.c_str());
    return;
  }
  scene->backend->Execute(scene->list);
  glFinish();
  for (auto _ : state) {
    scene->backend->Execute(scene->list);
    state.PauseTiming();
    // Drains the frame off the clock, so the next Execute does not pay for work still queued.
    glFinish();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GlExecuteNoFinish)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace jig
