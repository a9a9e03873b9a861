// The classic jigsaw's table on the CPU, on the 16-row template (16 × 11, the largest):
// - BuildLargestTemplate: the template (outlines, triangulated meshes with rims, soft shadows,
//   colliders, objects) and one instance of it, as the scene and ControlUI make them; goal < 50 ms.
// - AttachPassSinglePiece: one drop's attachment pass for a lone piece; goal < 0.2 ms.
// - AttachPass30Group: one drop of a 30-piece group (30 passes); goal < 2 ms.
// - PickRay: one pointer ray cast against the 176 pieces' boxes (and the board's none), as a press does.
// - DragFrame30Group: one frame (update, then the world draw list) while a 30-piece group is dragged
//   around; goal < 1 ms. Counters: the draw list's mesh commands and the GL draw calls they make.
//   DragFrame30GroupZoomed: the same through the table's view zoomed 2.5 times (goal unchanged).
// - Spread176: SPREAD of the 176 scattered pieces (depths renumbered, layout around the board, the
//   glides started); goal < 2 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <variant>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_3d.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/world_draw_list.h"
#include "jigsaw/panels/classic_spread.h"
#include "jigsaw/panels/control_ui.h"
#include "jigsaw/table/attach_pieces.h"
#include "jigsaw/table/jigsaw_names.h"
#include "jigsaw/table/move_pieces.h"
#include "jigsaw/table/puzzle_template.h"
#include "jigsaw/table/table_camera.h"
#include "scenarios/game_test_world.h"
#include "scenarios/jigsaw_scenarios.h"

namespace jig {
namespace {

void BM_BuildLargestTemplate(benchmark::State& state) {
  test::GameTestWorld t(5);
  for (auto _ : state) {
    SceneObject* templ = BuildPuzzleTemplate(t.world, 4, nullptr, {});
    templ->SetActive(false);
    SceneObject* instance = t.world.Clone(*templ, Vec3{}, Quat::Identity(), nullptr);
    instance->SetActive(true);
    benchmark::DoNotOptimize(instance);
    state.PauseTiming();
    t.world.Destroy(templ);
    t.world.Destroy(instance);
    t.Step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildLargestTemplate)->Unit(benchmark::kMillisecond);

// A 5 × 6 block of the 16-row puzzle joined into one group, lying away from home; its members.
std::vector<SceneObject*> MakeGroupOf30(test::GameTestWorld& t, test::JigsawStage& s) {
  std::vector<SceneObject*> members;
  const Vec3 lift{0.3f, 3.2f, -0.05f};
  for (int i = 4; i < 9; ++i) {
    for (int k = 2; k < 8; ++k) {
      SceneObject* p = test::PieceAt(s, i, k);
      p->GetTransform().SetPosition(s.attach->initialPiecePosArray[k][i] + lift);
      members.push_back(p);
    }
  }
  t.world.Step(1.0f / 60);
  for (SceneObject* p : members) {
    const auto cell = PieceCellFromName(p->Name());
    s.attach->ReadjustPieces(cell->column, cell->row);
  }
  t.Step();  // emptied groups go
  return members;
}

void BM_AttachPassSinglePiece(benchmark::State& state) {
  test::GameTestWorld t(5);
  test::JigsawStage s = test::BuildJigsawStage(t, 4);
  // A piece alone in the middle of the table, its neighbours out in the strip.
  SceneObject* p = test::PieceAt(s, 7, 5);
  p->GetTransform().SetPosition({0, 1.0f, -0.2f});
  for (auto _ : state) {
    s.attach->ReadjustPieces(5, 7);
    benchmark::DoNotOptimize(p->GetTransform().Position());
  }
}
BENCHMARK(BM_AttachPassSinglePiece)->Unit(benchmark::kMicrosecond);

void BM_AttachPass30Group(benchmark::State& state) {
  test::GameTestWorld t(5);
  test::JigsawStage s = test::BuildJigsawStage(t, 4);
  const std::vector<SceneObject*> members = MakeGroupOf30(t, s);
  Transform* group = members.front()->GetTransform().Parent();
  if (!group || group->Object().Name() != kGroupName || group->ChildCount() != 30) {
    state.SkipWithError("the block did not join into one group of 30");
    return;
  }
  for (auto _ : state) {
    for (SceneObject* p : members) {
      const auto cell = PieceCellFromName(p->Name());
      s.attach->ReadjustPieces(cell->column, cell->row);
    }
  }
}
BENCHMARK(BM_AttachPass30Group)->Unit(benchmark::kMicrosecond);

void BM_PickRay(benchmark::State& state) {
  test::GameTestWorld t(5);
  test::JigsawStage s = test::BuildJigsawStage(t, 4);
  Camera* camera = Camera::Main(t.world);
  const Vec2 at = t.ScreenOf(test::PieceAt(s, 8, 5)->GetTransform().Position());
  for (auto _ : state) {
    auto hit = Physics3D::Of(t.world).Raycast(camera->ScreenPointToRay(at));
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_PickRay)->Unit(benchmark::kMicrosecond);

// GL draw calls the backend makes for this list: one per run of consecutive meshes sharing
// texture, shading and stencil, one per run of quads likewise.
int DrawCalls(const DrawList& list, int& meshCommands) {
  int calls = 0;
  meshCommands = 0;
  const Texture* texture = nullptr;
  int kind = -1;
  ShadeMode shade = ShadeMode::Textured;
  for (const DrawCommand& c : list.commands) {
    if (const auto* m = std::get_if<MeshCmd>(&c)) {
      ++meshCommands;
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

// The drag frame's body; zoomed: through the table's view, zoomed in about the board.
void DragFrame30Group(benchmark::State& state, bool zoomed) {
  test::GameTestWorld t(5);
  test::JigsawStage s = test::BuildJigsawStage(t, 4);
  const std::vector<SceneObject*> members = MakeGroupOf30(t, s);
  if (zoomed) {
    auto* view = Camera::Main(t.world)->Object().AddComponent<TableCamera>();
    view->movePieces = s.move;
    view->ZoomAbout(t.ScreenOf(members[14]->GetTransform().Position()), 2.5f);
  }
  const Vec2 grab = t.ScreenOf(members[14]->GetTransform().Position());
  t.Down(grab);
  t.Step();
  if (!s.move->isSelected || s.move->movedPieces.size() != 30) {
    state.SkipWithError("the group was not picked up whole");
    return;
  }
  DrawList list;
  int frame = 0;
  for (auto _ : state) {
    const float a = 0.1f * static_cast<float>(frame++);
    t.Move({grab.x + 120 * std::cos(a), grab.y + 120 * std::sin(a)});
    t.world.Step(1.0f / 60);
    list.Clear();
    BuildWorldDrawList(t.world, list);
    benchmark::DoNotOptimize(list.commands.data());
  }
  int meshCommands = 0;
  state.counters["drawCalls"] = DrawCalls(list, meshCommands);
  state.counters["meshCommands"] = meshCommands;
}

void BM_DragFrame30Group(benchmark::State& state) { DragFrame30Group(state, false); }
BENCHMARK(BM_DragFrame30Group)->Unit(benchmark::kMicrosecond);
void BM_DragFrame30GroupZoomed(benchmark::State& state) { DragFrame30Group(state, true); }
BENCHMARK(BM_DragFrame30GroupZoomed)->Unit(benchmark::kMicrosecond);

void BM_Spread176(benchmark::State& state) {
  test::GameTestWorld t(5);
  test::JigsawStage s = test::BuildJigsawStage(t, 4);
  const SceneObject* board = t.world.Find("Board");
  for (auto _ : state) {
    SpreadLoosePieces(*s.ui, *s.root, board, nullptr, s.move);
    state.PauseTiming();
    s.ui->StopAllRoutines();
    test::ScatterPieces(t, s);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Spread176)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace jig
