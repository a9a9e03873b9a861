// Keeping a classic puzzle at its largest (EPIC, 176 pieces), on the CPU:
// - ClassicSaveCaptureEpic: the drop frame's share, the table captured as values; goal < 0.1 ms.
// - ClassicSaveWriteEpic: the worker's transaction writing it (and the played-last mark); goal < 5 ms.
// - ClassicResumeEpic: --resume's work: scene 2 built, the save read, the template cloned and set up,
//   the table put back and in play; goal < 200 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "jigsaw/packs/image_download_script.h"
#include "jigsaw/panels/classic_table_saver.h"
#include "jigsaw/panels/control_ui.h"
#include "jigsaw/photo/photo_puzzle.h"
#include "jigsaw/photo/photo_save_store.h"
#include "jigsaw/table/attach_pieces.h"
#include "scenarios/classic_table.h"
#include "support/temp_dir.h"

namespace jig {
namespace {

constexpr int kEpic = 4;

TexturePtr Picture() { return std::make_shared<Texture>(64, 96, Rgba8{90, 120, 150, 255}); }

struct EpicTable {
  test::TempDir dir;
  test::ClassicTable s{kEpic, {540, 960}, Picture(), dir.Path().string()};
  AttachPieces& Attach() { return *s.ui->newPuzzle->GetComponent<AttachPieces>(); }
};

void BM_ClassicSaveCaptureEpic(benchmark::State& state) {
  EpicTable table;
  for (auto _ : state) benchmark::DoNotOptimize(CapturePhotoTable(table.Attach()));
}
BENCHMARK(BM_ClassicSaveCaptureEpic)->Unit(benchmark::kMicrosecond);

void BM_ClassicSaveWriteEpic(benchmark::State& state) {
  EpicTable table;
  table.s.ui->tableSaver->Flush();
  auto store = PhotoSaveStore::Open(table.dir.Path() / kPhotoSaveFile);
  ClassicSave save{"", 0, kEpic, CapturePhotoTable(table.Attach()), 0, 0};
  for (auto _ : state) {
    save.elapsed += 1;
    auto r = (*store)->SaveClassic(save);
    if (!r) state.SkipWithError(r.Error().c_str());
  }
}
BENCHMARK(BM_ClassicSaveWriteEpic)->Unit(benchmark::kMillisecond);

void BM_ClassicResumeEpic(benchmark::State& state) {
  EpicTable table;
  table.s.ui->tableSaver->Leave();
  for (auto _ : state) {
    test::GameTestWorld t;
    EngineContext::Of(t.world).dataDir = table.dir.Path().string();
    t.world.SetScreenSize({540, 960});
    t.world.RegisterScene(2, BuildJigsawScene);
    t.world.LoadSceneNow(2);
    t.Step(2);
    auto* ui = t.world.Find("Controller")->GetComponent<ControlUI>();
    ui->imageDownloadScript->puzzleImageList = {Picture()};
    if (!ui->ContinuePuzzle(0)) state.SkipWithError("the save did not resume");
    for (int frame = 0; frame < 10 && !ui->panelInGame->ActiveSelf(); ++frame) t.Step();
    if (!ui->panelInGame->ActiveSelf()) state.SkipWithError("the save did not come back into play");
  }
}
BENCHMARK(BM_ClassicResumeEpic)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace jig
