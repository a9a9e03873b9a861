// World draw-list build (CPU only, no backend): 40 masked sprites and 60 plain ones, rebuilt into
// the same list every iteration as the frame loop does. "SwapLayout" is the level's layout, where
// piece k's picture is cut by the cell masks k..39 (820 mask quads in 40 passes); "OwnMask" gives
// every masked sprite a mask of its own range (40 passes of one mask).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_draw_list.h"

namespace jig {
namespace {

constexpr int kMasked = 40;
constexpr int kPlain = 60;

struct BenchScene {
  World world{WorldOptions{.seed = 3}};
  DrawList list;

  explicit BenchScene(bool swapLayout) {
    auto texture = std::make_shared<Texture>(64, 64, Rgba8{255, 255, 255, 255});
    auto sprite = Sprite::Create(texture, {0.5f, 0.5f}, 64, "piece");
    auto shadow = Material::Shadow();
    SceneObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    SceneObject* grid = world.CreateObject("Grid");
    for (int k = 0; k < kMasked; ++k) {
      SceneObject* piece =
          world.CreateObject(std::to_string(k % 5) + ":" + std::to_string(k / 5), &grid->GetTransform());
      piece->GetTransform().SetLocalPosition({static_cast<float>(k % 5) - 2, static_cast<float>(k / 5) - 4, 0});
      auto* mask = piece->AddComponent<SpriteMask>();
      mask->sprite = sprite;
      if (swapLayout) {
        mask->SetRange(k, -1);
      } else {
        mask->SetRange(k, k - 1);
      }
      SceneObject* picture = world.CreateObject("picture", &piece->GetTransform());
      auto* copy = picture->AddComponent<SpriteRenderer>();
      copy->sprite = sprite;
      copy->SetSize({6, 10});
      copy->sortingOrder = k;
      copy->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    }
    for (int i = 0; i < kPlain; ++i) {
      SceneObject* o = world.CreateObject("plain");
      o->GetTransform().SetPosition({static_cast<float>(i % 6) - 3, static_cast<float>(i / 6) - 5, 0});
      auto* r = o->AddComponent<SpriteRenderer>();
      r->sprite = sprite;
      // Borders above the pictures, shadows below them.
      r->sortingOrder = i < kMasked ? i + 1 : -1;
      if (i >= kMasked) r->material = shadow;
    }
    world.Step(1.0f / 60.0f);
  }
};

void Run(benchmark::State& state, bool swapLayout) {
  BenchScene scene(swapLayout);
  BuildWorldDrawList(scene.world, scene.list);  // warm: storage and scratch reach their size
  for (auto _ : state) {
    BuildWorldDrawList(scene.world, scene.list);
    benchmark::DoNotOptimize(scene.list.commands.data());
  }
  state.counters["commands"] = static_cast<double>(scene.list.commands.size());
  state.counters["stencilPasses"] = static_cast<double>(scene.list.StencilPassCount());
}

void BM_WorldDrawList_SwapLayout(benchmark::State& state) { Run(state, true); }
void BM_WorldDrawList_OwnMask(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_WorldDrawList_SwapLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldDrawList_OwnMask)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace jig
