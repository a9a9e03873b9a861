// The own-photo jigsaw at its largest (1000 pieces from a 4000 × 3000 photo), on the CPU:
// - PhotoCutAndBuild1000: decode the JPEG, scale the play copy, cut, build meshes, colliders and
//   objects, and the root's first frame (the attachment set-up); goal < 150 ms.
// - PhotoDragFrame200Group: one frame (update, then the world draw list) dragging a 200-piece group
//   on the 1000-piece table; goal < 1 ms (also under `taskset -c 0,1`). Counters: draw calls.
// - PhotoDropFrame200Group: the frame that drops that group (200 passes, capture, index).
// - PhotoAttachPass1000: one drop's attachment pass for a lone piece; goal < 0.5 ms.
// - PhotoAutosaveCapture1000 (the frame's share) and PhotoAutosaveWrite1000 (the worker's
//   transaction); goal < 5 ms together.
// - PhotoPickIndex1000 / PhotoPickFullScan1000: one press's pick through the table's index, and
//   through Physics3D's scan of every collider, for comparison.
// - PhotoResume1000: read the save, decode its picture, rebuild and put the table back; goal < 200 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <variant>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/world_draw_list.h"
#include "jigsaw/table/jigsaw_names.h"
#include "jigsaw/table/move_pieces.h"
#include "jigsaw/photo/photo_test_support.h"
#include "jigsaw/table/photo_piece_index.h"
#include "jigsaw/photo/photo_puzzle.h"
#include "jigsaw/photo/photo_save_store.h"
#include "jigsaw/photo/photo_source.h"

namespace jig {
namespace {

const std::vector<uint8_t>& PhotoBytes() {
  static const std::vector<uint8_t> bytes = *EncodeJpeg(test::MakePhotoTexture(4000, 3000), 90);
  return bytes;
}

void BM_PhotoCutAndBuild1000(benchmark::State& state) {
  test::GameTestWorld t(5);
  const std::vector<uint8_t>& bytes = PhotoBytes();
  for (auto _ : state) {
    auto photo = DecodePhoto(bytes);
    const PhotoCutPlan plan = MakePhotoCutPlan(photo->Width(), photo->Height(), 1000, 99);
    auto material = std::make_shared<Material>();
    material->mainTexture = std::make_shared<Texture>(std::move(*photo));
    SceneObject* root = BuildPhotoPuzzle(t.world, plan, material);
    t.Step();
    benchmark::DoNotOptimize(root);
    state.PauseTiming();
    t.world.Destroy(root);
    t.Step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PhotoCutAndBuild1000)->Unit(benchmark::kMillisecond)->Iterations(8);

struct Table {
  test::TempDir dir;
  std::unique_ptr<test::PhotoWorld> w;
  Table() {
    const std::string photo = test::WriteBytes(dir, "p.jpg", PhotoBytes());
    w = std::make_unique<test::PhotoWorld>(dir, test::PhotoLaunch{.photo = photo, .pieces = 1000});
    w->StepUntilPlaying();
  }
};

int DrawCalls(const DrawList& list) {
  int calls = 0, kind = -1;
  const Texture* texture = nullptr;
  ShadeMode shade = ShadeMode::Textured;
  for (const DrawCommand& c : list.commands) {
    if (const auto* m = std::get_if<MeshCmd>(&c)) {
      if (kind != 1 || m->texture != texture || m->shade != shade) ++calls;
      kind = 1, texture = m->texture, shade = m->shade;
    } else if (const auto* q = std::get_if<QuadCmd>(&c)) {
      if (kind != 2 || q->texture != texture || q->shade != shade) ++calls;
      kind = 2, texture = q->texture, shade = q->shade;
    } else {
      kind = -1;
    }
  }
  return calls;
}

void BM_PhotoDragFrame200Group(benchmark::State& state) {
  Table table;
  test::PhotoWorld& w = *table.w;
  AttachPieces& a = *w.Attach();
  // A 20 × 10 block joined into one group, lying off home in the middle of the table.
  const Vec3 lift{0.3f, 0.4f, -0.02f};
  std::vector<SceneObject*> members;
  for (int i = 5; i < 15; ++i) {
    for (int k = 5; k < 25; ++k) {
      SceneObject* p = a.piecesArray[k][i].Get();
      p->GetTransform().SetPosition(a.initialPiecePosArray[k][i] + lift);
      members.push_back(p);
    }
  }
  for (SceneObject* p : members) {
    const auto cell = PieceCellFromName(p->Name());
    a.ReadjustPieces(cell->column, cell->row);
  }
  w.t.Step();
  w.Play()->RefreshPieceIndex();
  const Vec2 grab = w.t.ScreenOf(members[105]->GetTransform().Position());
  w.t.Down(grab);
  w.t.Step();
  auto* move = w.t.world.FindObjectOfType<MovePieces>();
  if (!move->isSelected || move->movedPieces.size() != 200) {
    state.SkipWithError("the block was not picked up as one group of 200");
    return;
  }
  DrawList list;
  int frame = 0;
  for (auto _ : state) {
    const float r = 0.1f * static_cast<float>(frame++);
    w.t.Move({grab.x + 60 * std::cos(r), grab.y + 60 * std::sin(r)});
    w.t.world.Step(1.0f / 60);
    list.Clear();
    BuildWorldDrawList(w.t.world, list);
    benchmark::DoNotOptimize(list.commands.data());
  }
  state.counters["drawCalls"] = DrawCalls(list);
}
BENCHMARK(BM_PhotoDragFrame200Group)->Unit(benchmark::kMicrosecond);

// The frame of a drop of that group: 200 attachment passes, the table captured and compared with the
// last save, the picking index rebuilt. A tap (press and release in one frame) picks and drops it.
void BM_PhotoDropFrame200Group(benchmark::State& state) {
  Table table;
  test::PhotoWorld& w = *table.w;
  AttachPieces& a = *w.Attach();
  std::vector<SceneObject*> members;
  for (int i = 5; i < 15; ++i) {
    for (int k = 5; k < 25; ++k) {
      SceneObject* p = a.piecesArray[k][i].Get();
      p->GetTransform().SetPosition(a.initialPiecePosArray[k][i] + Vec3{0.3f, 0.4f, -0.02f});
      members.push_back(p);
    }
  }
  for (SceneObject* p : members) {
    const auto cell = PieceCellFromName(p->Name());
    a.ReadjustPieces(cell->column, cell->row);
  }
  w.t.Step();
  w.Play()->RefreshPieceIndex();
  const Vec2 grab = w.t.ScreenOf(members[105]->GetTransform().Position());
  auto* move = w.t.world.FindObjectOfType<MovePieces>();
  for (auto _ : state) {
    w.t.Down(grab);
    w.t.Up(grab);
    w.t.world.Step(1.0f / 60);
  }
  if (move->isSelected || members[0]->GetTransform().Parent()->ChildCount() != 200) {
    state.SkipWithError("the group was not dropped whole");
  }
}
BENCHMARK(BM_PhotoDropFrame200Group)->Unit(benchmark::kMicrosecond);

void BM_PhotoAttachPass1000(benchmark::State& state) {
  Table table;
  AttachPieces& a = *table.w->Attach();
  SceneObject* p = a.piecesArray[18][13].Get();
  p->GetTransform().SetPosition({0.5f, 0.5f, -0.2f});
  for (auto _ : state) {
    a.ReadjustPieces(18, 13);
    benchmark::DoNotOptimize(p->GetTransform().Position());
  }
}
BENCHMARK(BM_PhotoAttachPass1000)->Unit(benchmark::kMicrosecond);

void PickBench(benchmark::State& state, bool indexed) {
  Table table;
  Camera* cam = Camera::Main(table.w->t.world);
  Random random(4);
  std::vector<Ray> rays;
  for (int n = 0; n < 256; ++n)
    rays.push_back(cam->ScreenPointToRay({random.Range(0.0f, 1080.0f), random.Range(0.0f, 1920.0f)}));
  PhotoPieceIndex index;
  index.Rebuild(*table.w->Attach());
  Physics3D& physics = Physics3D::Of(table.w->t.world);
  size_t n = 0;
  for (auto _ : state) {
    const Ray& ray = rays[n++ % rays.size()];
    benchmark::DoNotOptimize(indexed ? index.Pick(ray) : physics.Raycast(ray));
  }
}
void BM_PhotoPickIndex1000(benchmark::State& state) { PickBench(state, true); }
void BM_PhotoPickFullScan1000(benchmark::State& state) { PickBench(state, false); }
BENCHMARK(BM_PhotoPickIndex1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhotoPickFullScan1000)->Unit(benchmark::kMicrosecond);

void BM_PhotoIndexRebuild1000(benchmark::State& state) {
  Table table;
  PhotoPieceIndex index;
  for (auto _ : state) index.Rebuild(*table.w->Attach());
}
BENCHMARK(BM_PhotoIndexRebuild1000)->Unit(benchmark::kMicrosecond);

void BM_PhotoAutosaveCapture1000(benchmark::State& state) {
  Table table;
  for (auto _ : state) benchmark::DoNotOptimize(CapturePhotoTable(*table.w->Attach()));
}
BENCHMARK(BM_PhotoAutosaveCapture1000)->Unit(benchmark::kMicrosecond);

void BM_PhotoAutosaveWrite1000(benchmark::State& state) {
  Table table;
  table.w->Play()->FlushSave();
  auto store = PhotoSaveStore::Open(table.dir.Path() / kPhotoSaveFile);
  const PhotoTableState snapshot = CapturePhotoTable(*table.w->Attach());
  double elapsed = 0;
  for (auto _ : state) {
    auto r = (*store)->Update(table.w->Play()->saveId, snapshot, elapsed += 1);
    if (!r) state.SkipWithError(r.Error().c_str());
  }
}
BENCHMARK(BM_PhotoAutosaveWrite1000)->Unit(benchmark::kMillisecond);

void BM_PhotoResume1000(benchmark::State& state) {
  Table table;
  table.w->Play()->FlushSave();
  for (auto _ : state) {
    test::PhotoWorld resumed(table.dir, {.resume = true});
    if (!resumed.StepUntilPlaying()) state.SkipWithError("the save did not resume");
    benchmark::DoNotOptimize(resumed.Attach());
  }
}
BENCHMARK(BM_PhotoResume1000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace jig
