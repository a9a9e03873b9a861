#include "scenarios/swap_scenarios.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/assets.h"
#include "engine/render/sprite_renderer.h"
#include "engine/run/engine_context.h"
#include "scenes/ui_kit.h"
#include "swap/puzzle_grid.h"
#include "swap/puzzle_single_piece.h"
#include "swap/puzzles_group.h"

namespace jig::test {

SpritePtr TestPicture(World& world) { return PictureSprite(world, "PuzzleImages/Animals/0", 100); }

PuzzleStage BuildStagedLevel(World& world, Vec2i gridSize, MasksType type, float gridScale) {
  PuzzleStage stage = BuildPuzzleStage(world);
  stage.frame->sprite = PictureSprite(world, "Frames/0", 100);
  stage.grid->Initialize(gridSize, type, TestPicture(world), gridScale);
  return stage;
}

PuzzleStage BuildSquareLevel2x3(World& world) { return BuildStagedLevel(world, {2, 3}, MasksType::Square); }
PuzzleStage BuildTriangleLevel4x5(World& world) { return BuildStagedLevel(world, {4, 5}, MasksType::Triangle); }

std::vector<PuzzleSinglePiece*> Pieces(const PuzzleStage& stage) {
  std::vector<PuzzleSinglePiece*> out;
  Transform& parent = stage.puzzleParent->GetTransform();
  for (int i = 0; i < parent.ChildCount(); ++i) {
    if (auto* p = parent.Child(i)->Object().GetComponent<PuzzleSinglePiece>()) out.push_back(p);
  }
  return out;
}

PuzzleSinglePiece* OccupantOfHome(const PuzzleStage& stage, const PuzzleSinglePiece& piece) {
  for (PuzzleSinglePiece* p : Pieces(stage)) {
    if (p->isReversed == piece.isReversed && p->currentGridPos == piece.initialGridPos) return p;
  }
  return nullptr;
}

void SitOnHome(const PuzzleStage& stage, PuzzleSinglePiece& piece) {
  PuzzleSinglePiece* occupant = OccupantOfHome(stage, piece);
  if (!occupant || occupant == &piece) return;
  const Vec3 a = piece.GetTransform().Position(), b = occupant->GetTransform().Position();
  piece.GetTransform().SetPosition(b);
  occupant->GetTransform().SetPosition(a);
  std::swap(piece.currentWorldPos, occupant->currentWorldPos);
  std::swap(piece.currentGridPos, occupant->currentGridPos);
}

int SolveByDragging(GameTestWorld& t, const PuzzleStage& stage, int maxDrags) {
  int drags = 0;
  auto drag = [&](PuzzleSinglePiece& from, PuzzleSinglePiece& to) {
    t.DragWorld(from.GetTransform().Position(), to.GetTransform().Position());
    t.StepSeconds(0.3f);  // the swap's 0.2 s and a little
    ++drags;
  };
  while (drags < maxDrags) {
    const std::vector<PuzzleSinglePiece*> pieces = Pieces(stage);
    PuzzleSinglePiece* mover = nullptr;
    PuzzleSinglePiece* target = nullptr;
    // First any piece the shuffle left on its own cell unplaced: put it back down where it lies.
    for (PuzzleSinglePiece* p : pieces) {
      if (p->IsInRightPlace() || p->currentGridPos != p->initialGridPos) continue;
      mover = p;
      target = p;
      break;
    }
    if (!mover) {
      for (PuzzleSinglePiece* p : pieces) {
        if (p->IsInRightPlace()) continue;
        mover = p;
        target = OccupantOfHome(stage, *p);
        break;
      }
    }
    if (!mover || !target) break;
    drag(*mover, *target);
  }
  return drags;
}

}  // namespace jig::test
