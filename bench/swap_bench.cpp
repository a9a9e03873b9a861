// The swap puzzle's level on the CPU, on the shared 4 x 5 triangle scenario (the largest level):
// - Build4x5Level: PuzzleGrid::Initialize alone (pieces, stencils, traced and simplified colliders,
//   picture copies, borders, registration and shuffle) on a fresh stage; goal under 15 ms.
// - Build16x20Level: the same for a 16 x 20 square stress grid; goal < 10 ms.
// - DragFrame4x5: one frame (update with physics, then the world draw list) while a piece is dragged
//   in a circle and two swaps animate, restarted as they end; goal under 0.3 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/draw_list.h"
#include "engine/render/world_draw_list.h"
#include "scenarios/game_test_world.h"
#include "scenarios/swap_scenarios.h"
#include "swap/puzzle_grid.h"
#include "swap/puzzle_single_piece.h"
#include "swap/puzzles_group.h"

namespace jig {
namespace {

constexpr int kEmptyScene = 90;

void BuildLevel(benchmark::State& state, Vec2i grid, MasksType shape) {
  test::GameTestWorld t(5);
  t.world.RegisterScene(kEmptyScene, [](World&) {});
  const SpritePtr picture = test::TestPicture(t.world);
  for (auto _ : state) {
    state.PauseTiming();
    t.world.LoadSceneNow(kEmptyScene);
    PuzzleStage stage = BuildPuzzleStage(t.world);
    state.ResumeTiming();
    stage.grid->Initialize(grid, shape, picture, 0.7f);
    benchmark::DoNotOptimize(stage.group->puzzlesInGroup.data());
  }
}
void BM_Build4x5Level(benchmark::State& state) { BuildLevel(state, {4, 5}, MasksType::Triangle); }
BENCHMARK(BM_Build4x5Level)->Unit(benchmark::kMillisecond);
void BM_Build16x20Level(benchmark::State& state) { BuildLevel(state, {16, 20}, MasksType::Square); }
BENCHMARK(BM_Build16x20Level)->Unit(benchmark::kMillisecond);

// Two free pieces of one orientation whose exchange places neither, so the pair can swap again and
// again; none when the level has no such pair left.
bool FindIdlePair(const std::vector<Ref<PuzzleSinglePiece>>& list, const PuzzleSinglePiece* avoid,
                  PuzzleSinglePiece*& a, PuzzleSinglePiece*& b, size_t skip) {
  size_t seen = 0;
  for (const auto& p : list) {
    for (const auto& q : list) {
      if (p.Get() == q.Get() || p.Get() == avoid || q.Get() == avoid) continue;
      if (p->IsInRightPlace() || q->IsInRightPlace()) continue;
      if (q->currentGridPos == p->initialGridPos || p->currentGridPos == q->initialGridPos) continue;
      if (seen++ < skip) continue;
      a = p.Get();
      b = q.Get();
      return true;
    }
  }
  return false;
}

void BM_DragFrame4x5(benchmark::State& state) {
  test::GameTestWorld t(5);
  PuzzleStage stage = test::BuildTriangleLevel4x5(t.world);
  DrawList list;
  t.Step(2);

  PuzzleSinglePiece* dragged = stage.group->puzzlesInGroup.front().Get();
  const Vec2 centre = t.ScreenOf(dragged->GetTransform().Position());
  t.Down(centre);
  t.Step();

  long long swaps = 0;
  auto startSwaps = [&] {
    PuzzleSinglePiece *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    if (FindIdlePair(stage.group->puzzlesInGroup, dragged, a, b, 0)) swaps += a->Swap(*b, false) ? 1 : 0;
    if (FindIdlePair(stage.group->puzzlesInGroupReversed, dragged, c, d, 0)) swaps += c->Swap(*d, false) ? 1 : 0;
  };
  startSwaps();
  int frame = 0;
  for (auto _ : state) {
    const float angle = static_cast<float>(frame) * 0.1f;
    t.Move(centre + Vec2{std::cos(angle) * 120, std::sin(angle) * 120});
    t.world.Step(test::GameTestWorld::kFrame);
    BuildWorldDrawList(t.world, list);
    benchmark::DoNotOptimize(list.commands.data());
    if (++frame % 13 == 0) {
      state.PauseTiming();
      startSwaps();
      state.ResumeTiming();
    }
  }
  state.counters["dragging"] = dragged->isDragging ? 1 : 0;
  state.counters["swapsPerFrame"] = static_cast<double>(swaps) / std::max(frame, 1);
  state.counters["commands"] = static_cast<double>(list.commands.size());
  state.counters["stencilPasses"] = static_cast<double>(list.StencilPassCount());
}
BENCHMARK(BM_DragFrame4x5)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace jig
