/*
 * Builds a playable jigsaw in a test world without the full scene, and solves it with pointer
 * drags. Both builders make the controller first, then the puzzle root, and finish in Start, which
 * links the two. Scattering comes after Start, since the solved layout must be recorded while the
 * pieces still lie in it. The solver later reads that record to know where each piece goes.
 */
#include "scenarios/jigsaw_scenarios.h"

#include <algorithm>
#include <numeric>

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "jigsaw/table/attach_pieces.h"
#include "jigsaw/panels/control_ui.h"
#include "jigsaw/table/difficulty.h"
#include "jigsaw/table/jigsaw_names.h"
#include "jigsaw/table/move_pieces.h"
#include "jigsaw/table/puzzle_template.h"
#include "scenes/jigsaw_table.h"

namespace jig::test {
namespace {

JigsawStage MakeController(GameTestWorld& t) {
  JigsawStage s;
  World& world = t.world;
  s.controller = world.CreateObject("Controller");
  s.ui = s.controller->AddComponent<ControlUI>();
  s.move = s.controller->AddComponent<MovePieces>();
  // Each sound is a child object of the controller with its own AudioSource.
  auto sound = [&](const char* name) {
    SceneObject* o = world.CreateObject(name, &s.controller->GetTransform());
    return o->AddComponent<AudioSource>();
  };
  s.snap = sound("FixGrupoSFX");
  s.settle = sound("FixFondoSFX");
  s.complete = sound("CompleteSFX");
  s.ui->fixGrupoSFX = s.snap;
  s.ui->fixFondoSFX = s.settle;
  s.ui->completeSFX = s.complete;
  s.panelComplete = world.CreateObject("PanelComplete");
  s.panelComplete->SetActive(false);
  s.ui->panelComplete = s.panelComplete;
  return s;
}

// Needs s.root set. MovePieces gets its AttachPieces and is switched on only after the frame has
// run.
void Start(GameTestWorld& t, JigsawStage& s) {
  s.attach = s.root->GetComponent<AttachPieces>();
  s.ui->newPuzzle = s.root;
  t.Step();  // the root's first frame: AttachPieces records the solved layout
  s.move->attachPieces = s.attach;
  s.move->isPuzzlePlaying = true;
}

}  // namespace

// `difficulty` indexes both the templates and kDifficulties unchecked, so it must be valid for
// both.
JigsawStage BuildJigsawStage(GameTestWorld& t, int difficulty, bool scatter) {
  JigsawStage s = MakeController(t);
  const JigsawTable table = BuildJigsawTable(t.world);
  for (SceneObject* prefab : table.templates) s.ui->prefabsPuzzle.push_back(prefab);
  const Vec3 at = kDifficulties[static_cast<size_t>(difficulty)].playPosition;
  s.root = t.world.Clone(*table.templates[static_cast<size_t>(difficulty)], at, Quat::Identity(), nullptr);
  s.root->SetActive(true);
  Start(t, s);
  if (scatter) ScatterPieces(t, s);
  return s;
}

// No templates are made here, so the controller's prefabsPuzzle stays empty. The fixed seed gives
// the same options on each run.
JigsawStage BuildJigsawStageOfSize(GameTestWorld& t, PuzzleTemplateSize size, Vec2 boardSize) {
  JigsawStage s = MakeController(t);
  PuzzleTemplateOptions options;
  options.boardSize = boardSize;
  options.seed = 99;
  s.root = BuildPuzzle(t.world, size, nullptr, options);
  Start(t, s);
  return s;
}

// Takes row first but the array is column first, hence the swapped indices.
SceneObject* PieceAt(const JigsawStage& s, int row, int column) { return s.attach->piecesArray[column][row]; }

bool ShadowShown(SceneObject* piece) {
  return piece->GetTransform().Child(0)->Object().GetComponent<MeshRenderer>()->Enabled();
}

void ScatterPieces(GameTestWorld& t, JigsawStage& s) {
  Transform& root = s.root->GetTransform();
  // One depth for each child, 1 to n. Shuffling the list, not drawing at random, keeps them
  // distinct: three pieces get -0.001, -0.002 and -0.003 in some order.
  std::vector<int> depths(static_cast<size_t>(root.ChildCount()));
  std::iota(depths.begin(), depths.end(), 1);
  Random& random = t.world.GetRandom();
  // Fisher-Yates: each pass swaps the last open slot with a random one at or before it, then
  // closes it.
  for (size_t i = depths.size(); i > 1; --i)
    std::swap(depths[i - 1], depths[static_cast<size_t>(random.Range(0, static_cast<int>(i)))]);
  for (int c = 0; c < root.ChildCount(); ++c) {
    const float x = random.Range(-2.6f, 2.6f);
    const float y = random.Range(5.2f, 5.5f);
    root.Child(c)->SetPosition({x, y, -0.001f * static_cast<float>(depths[static_cast<size_t>(c)])});
  }
  s.move->zPos = 0;
}

int SolveJigsawByDragging(GameTestWorld& t, JigsawStage& s, int maxDrags) {
  int drags = 0;
  // Failed drags count too, so maxDrags ends the loop even if no piece settles. The list is read
  // afresh each time because one drag may place a whole group.
  while (drags < maxDrags && !s.attach->unplacedPieces.empty()) {
    // The front-most loose piece: nothing lies over its centre, so a press there picks it.
    SceneObject* front = nullptr;
    for (const Ref<SceneObject>& p : s.attach->unplacedPieces) {
      if (!p) continue;
      // Smaller z is nearer the camera.
      if (!front || p->GetTransform().Position().z < front->GetTransform().Position().z) front = p.Get();
    }
    if (!front) break;
    const auto cell = PieceCellFromName(front->Name());
    if (!cell) break;
    const Vec3 from = front->GetTransform().Position();
    const Vec3 home = s.attach->initialPiecePosArray[cell->column][cell->row];
    // The target keeps the piece's own depth, so both ends of the drag are projected from the same
    // plane.
    t.DragWorld(from, {home.x, home.y, from.z});
    ++drags;
  }
  return drags;
}

}  // namespace jig::test
