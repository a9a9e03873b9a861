// The classic jigsaw's panels on the CPU:
// - BuildJigsawScene: scene 2 as the game loads it (the table and its five templates, the panels
//   with 20 pack containers and 99 picture buttons, the pop-ups) up to its first frame; goal < 150 ms.
// - SelectImageFirstTime: opening the selection panel for a 720 x 1080 picture not selected before
//   (its colour and grey sprites built, the twelve tiles and five ticks set); goal < 4 ms.
// - RevealPack: putting five 720 x 1080 pictures on their buttons (grey copies) and revealing the
//   pack; goal < 16 ms, one frame.
#include <benchmark/benchmark.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/assets.h"
#include "jigsaw/panels/control_ui.h"
#include "jigsaw/packs/image_download_script.h"
#include "scenarios/game_test_world.h"
#include "scenes/jigsaw_scene.h"

namespace jig {
namespace {

struct Scene2 {
  Scene2() {
    t.world.RegisterScene(2, BuildJigsawScene);
    t.world.LoadSceneNow(2);
    t.Step(2);
    SceneObject* controller = t.world.Find("Controller");
    ui = controller->GetComponent<ControlUI>();
    d = controller->GetComponent<ImageDownloadScript>();
  }
  test::GameTestWorld t{3};
  ControlUI* ui = nullptr;
  ImageDownloadScript* d = nullptr;
};

void BM_BuildJigsawScene(benchmark::State& state) {
  for (auto _ : state) {
    Scene2 s;
    benchmark::DoNotOptimize(s.ui);
  }
}
BENCHMARK(BM_BuildJigsawScene)->Unit(benchmark::kMillisecond);

void BM_SelectImageFirstTime(benchmark::State& state) {
  Scene2 s;
  const TexturePtr picture = s.t.assets.LoadTexture("PuzzleImages/Animals/0");
  s.d->puzzleImageList.assign(2, picture);
  int n = 0;
  for (auto _ : state) {
    // Alternating two slots, each emptied first, so every call builds its sprites anew.
    state.PauseTiming();
    n = 1 - n;
    s.ui->imagenesAColor[static_cast<size_t>(n)] = nullptr;
    state.ResumeTiming();
    s.ui->SelectImage(n);
  }
}
BENCHMARK(BM_SelectImageFirstTime)->Unit(benchmark::kMillisecond);

void BM_RevealPack(benchmark::State& state) {
  Scene2 s;
  const TexturePtr picture = s.t.assets.LoadTexture("PuzzleImages/Animals/1");
  s.d->totalPuzzleAmount = 99;
  for (auto _ : state) {
    state.PauseTiming();
    if (s.ui->packsCargados >= jigsaw_layout::kPackCount) {
      state.SkipWithError("out of pack containers");
      break;
    }
    const std::vector<int> indices = ControlUI::PackImageIndices(s.ui->packsCargados);
    s.ui->grayscalePuzzleImages.clear();
    state.ResumeTiming();
    for (int i : indices) s.ui->TexturaABoton(i, picture);
    s.ui->MostrarNuevoPack();
  }
}
BENCHMARK(BM_RevealPack)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
}  // namespace jig
