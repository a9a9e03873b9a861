// What drawing a swap level costs, on the GPU side and in the draw list that feeds it:
// - GlFrameLevelScene4x5: one whole frame of the real level scene (4 x 5 triangles, interface included) at
//   1080 x 1920 off screen, built, executed and finished (glFinish); goal < 8 ms on 15 cores, < 40 ms on 2.
// - GlFrameStaged/{2x3,4x5,16x20}: the staged puzzle alone at those grids, with the draw calls, the
//   screens of pixels the quads cover (fill) and the mask quads per frame as counters.
// - GlFramePhoto/{96,1000}: one whole frame of the own-photo jigsaw in play (4000 x 3000 photo) at
//   1080 x 1920; goal for 1000 pieces < 16 ms on 15 cores, < 33 ms on 2, and < 1.5 times 96 pieces.
// - GlFramePhotoDrag/1000: the same while a loose piece is held and moved every frame (a drag at 60
//   frames a second needs < 16.7 ms).
// Fill is measured on the draw list (each quad's screen area, clipped to the screen), so it counts what
// the rasteriser is asked to cover whether or not the stencil then rejects it.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/draw_list.h"
#include "engine/render/text_raster.h"
#include "engine/render/world_draw_list.h"
#include "engine/run/engine_context.h"
#include "engine/ui/ui_draw_list.h"
#include "jigsaw/photo/photo_test_support.h"
#include "platform/gl/gl_backend.h"
#include "platform/desktop/sdl_screen.h"
#include "progress/user_data.h"
#include "scenarios/game_test_world.h"
#include "scenarios/swap_scenarios.h"
#include "swap/puzzle_grid.h"
#include "swap/puzzles_group.h"

namespace jig {
namespace {

constexpr int kScreenW = 1080, kScreenH = 1920;

// Area in NDC units of a quad under `vp`, clipped to the [-1, 1] square.
double ClippedNdcArea(const Mat4& vp, const std::array<Vec3, 4>& corners) {
  std::vector<Vec2> poly;
  for (const Vec3& c : corners) {
    const Vec3 p = vp.TransformPoint(c);
    poly.push_back({p.x, p.y});
  }
  auto clip = [&](auto inside, auto cross) {
    std::vector<Vec2> out;
    for (size_t i = 0; i < poly.size(); ++i) {
      const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
      const bool ia = inside(a), ib = inside(b);
      if (ia) out.push_back(a);
      if (ia != ib) out.push_back(cross(a, b));
    }
    poly = std::move(out);
  };
  for (int axis = 0; axis < 2; ++axis) {
    for (float bound : {-1.0f, 1.0f}) {
      auto coord = [axis](Vec2 p) { return axis == 0 ? p.x : p.y; };
      clip([&](Vec2 p) { return bound < 0 ? coord(p) >= bound : coord(p) <= bound; },
           [&](Vec2 a, Vec2 b) {
             const float t = (bound - coord(a)) / (coord(b) - coord(a));
             return Vec2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
           });
    }
  }
  double area = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return std::abs(area) * 0.5;
}

struct Fill {
  double quadScreens = 0;  // colour quads, in screens (4 NDC units each)
  double maskScreens = 0;  // stencil-writing mask quads
  long long maskQuads = 0;
  long long stencilPasses = 0;
};

Fill MeasureFill(const DrawList& list) {
  Fill f;
  Mat4 vp;
  for (const DrawCommand& c : list.commands) {
    if (const auto* view = std::get_if<ViewCmd>(&c)) {
      vp = view->viewProjection;
    } else if (const auto* pass = std::get_if<StencilPassCmd>(&c)) {
      ++f.stencilPasses;
      for (const MaskQuad& m : pass->masks) {
        f.maskScreens += ClippedNdcArea(vp, m.corners) / 4;
        ++f.maskQuads;
      }
    } else if (const auto* quad = std::get_if<QuadCmd>(&c)) {
      f.quadScreens += ClippedNdcArea(vp, quad->corners) / 4;
    }
  }
  return f;
}

struct Gl {
  std::unique_ptr<SdlScreen> window;
  std::unique_ptr<GlBackend> backend;
  std::string error;
};

Gl OpenGl() {
  Gl gl;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions options;
  options.width = kScreenW;
  options.height = kScreenH;
  options.offscreen = true;
  WindowResult w = SdlScreen::Create(options);
  if (!w.Ok()) {
    gl.error = w.error;
    return gl;
  }
  gl.window = std::move(w.window);
  GlBackendResult b = GlBackend::Create(*gl.window);
  if (!b.Ok()) {
    gl.error = b.error;
    return gl;
  }
  gl.backend = std::move(b.backend);
  return gl;
}

void ReportFrame(benchmark::State& state, const GlBackend& backend, const DrawList& list) {
  const Fill fill = MeasureFill(list);
  const auto& stats = backend.LastFrameStats();
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["quads"] = stats.quads;
  state.counters["opaqueQuads"] = stats.opaqueQuads;
  state.counters["uploads"] = stats.textureUploads;
  state.counters["stencilPasses"] = static_cast<double>(fill.stencilPasses);
  state.counters["maskQuads"] = static_cast<double>(fill.maskQuads);
  state.counters["fillScreens"] = fill.quadScreens;
  state.counters["maskFillScreens"] = fill.maskScreens;
}

void BM_GlFrameLevelScene4x5(benchmark::State& state) {
  Gl gl = OpenGl();
  if (!gl.backend) {
    state.SkipWithError(gl.error.c_str());
    return;
  }
  {
    test::GameTestWorld t(21);
    FontLibrary fonts;
    EngineContext::Of(t.world).fonts = &fonts;
    t.world.SetScreenSize(gl.backend->ScreenSize());
    t.world.RegisterScene(1, BuildLevelScene);
    // A restarted level keeps its picture and shape: the triangles, the largest 4 x 5 level.
    UserData::SetRestart(1);
    UserData::SetPreviousCollection(0);
    UserData::SetPreviousImage(0);
    UserData::SetPreviousMask(static_cast<int>(MasksType::Triangle));
    UserData::CurrentLevelDifficulty = 3;
    t.world.LoadSceneNow(1);
    t.Step(3);
    DrawList list;
    auto frame = [&] {
      t.world.Step(test::GameTestWorld::kFrame);
      list.Clear();
      BuildWorldDrawList(t.world, list);
      BuildUiDrawList(t.world, list);
      gl.backend->Execute(list);
      glFinish();
    };
    frame();  // uploads the textures
    for (auto _ : state) frame();
    ReportFrame(state, *gl.backend, list);
  }
}
BENCHMARK(BM_GlFrameLevelScene4x5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GlFrameStaged(benchmark::State& state) {
  Gl gl = OpenGl();
  if (!gl.backend) {
    state.SkipWithError(gl.error.c_str());
    return;
  }
  const Vec2i grid{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  {
    test::GameTestWorld t(21);
    t.world.SetScreenSize(gl.backend->ScreenSize());
    const MasksType type = grid.x == 4 ? MasksType::Triangle : MasksType::Square;
    test::BuildStagedLevel(t.world, grid, type);
    t.Step(2);
    DrawList list;
    auto frame = [&] {
      BuildWorldDrawList(t.world, list);
      gl.backend->Execute(list);
      glFinish();
    };
    frame();
    for (auto _ : state) frame();
    ReportFrame(state, *gl.backend, list);
  }
}
BENCHMARK(BM_GlFrameStaged)
    ->Args({2, 3})
    ->Args({4, 5})
    ->Args({16, 20})
    ->ArgNames({"w", "h"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// `drag`: a loose piece is held by the pointer and moved every frame.
void GlFramePhoto(benchmark::State& state, bool drag) {
  Gl gl = OpenGl();
  if (!gl.backend) {
    state.SkipWithError(gl.error.c_str());
    return;
  }
  {
    test::TempDir dir;
    const std::string photo = test::WritePhoto(dir, "p.jpg", 4000, 3000);
    test::PhotoWorld w(dir, test::PhotoLaunch{.photo = photo, .pieces = static_cast<int>(state.range(0))});
    FontLibrary fonts;
    EngineContext::Of(w.t.world).fonts = &fonts;
    w.t.world.SetScreenSize(gl.backend->ScreenSize());
    if (!w.StepUntilPlaying()) {
      state.SkipWithError("the photo puzzle did not start");
      return;
    }
    DrawList list;
    auto frame = [&] {
      w.t.world.Step(test::GameTestWorld::kFrame);
      list.Clear();
      BuildWorldDrawList(w.t.world, list);
      BuildUiDrawList(w.t.world, list);
      gl.backend->Execute(list);
      glFinish();
    };
    SceneObject* held = test::Piece(*w.Attach(), 0, 0);
    const Vec3 start = held->GetTransform().Position();
    const Vec2 grab = w.t.ScreenOf(start);
    if (drag) {
      w.t.Down(grab);
      frame();
    }
    frame();
    int step = 0;
    for (auto _ : state) {
      // Far enough from the press to be a drag, never back where it started.
      if (drag) w.t.Move(grab + Vec2{30.0f + static_cast<float>(step++ % 2) * 10.0f, 0});
      frame();
    }
    if (drag && held->GetTransform().Position().x == start.x) {
      state.SkipWithError("the piece was not dragged");
      return;
    }
    ReportFrame(state, *gl.backend, list);
    state.counters["meshDrawCalls"] = gl.backend->LastFrameStats().meshDrawCalls;
    state.counters["meshTriangles"] = gl.backend->LastFrameStats().meshTriangles;
  }
}

void BM_GlFramePhoto(benchmark::State& state) { GlFramePhoto(state, false); }
void BM_GlFramePhotoDrag(benchmark::State& state) { GlFramePhoto(state, true); }
BENCHMARK(BM_GlFramePhoto)->Arg(96)->Arg(1000)->ArgName("pieces")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GlFramePhotoDrag)->Arg(1000)->ArgName("pieces")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace jig
