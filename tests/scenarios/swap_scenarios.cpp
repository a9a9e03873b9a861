/*
 * Stages a swap puzzle without a level controller, then checks, rearranges or solves it. The
 * helpers keep no state of their own: Pieces reads the piece parent afresh on each call, and the
 * searches work from that list. TradePlaces writes transforms and cell fields directly and needs
 * no frames, while SolveByDragging goes through world drags and stepped time. A piece's transform,
 * currentWorldPos and currentGridPos must change together, because RestingFaults compares them
 * with one another and with the stencils.
 */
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
    // Children without the component are skipped, so the result can be shorter than the child
    // count.
    if (auto* p = parent.Child(i)->Object().GetComponent<PuzzleSinglePiece>()) out.push_back(p);
  }
  return out;
}

PuzzleSinglePiece* OccupantOfHome(const PuzzleStage& stage, const PuzzleSinglePiece& piece) {
  for (PuzzleSinglePiece* p : Pieces(stage)) {
    // Orientation is part of a cell's identity: an upright and a reversed piece may hold the same
    // grid position without clashing.
    if (p->isReversed == piece.isReversed && p->currentGridPos == piece.initialGridPos) return p;
  }
  return nullptr;
}

void TradePlaces(PuzzleSinglePiece& a, PuzzleSinglePiece& b) {
  // Both positions are copied before either is written; otherwise b would be moved to where it
  // already stands.
  const Vec3 pa = a.GetTransform().Position(), pb = b.GetTransform().Position();
  a.GetTransform().SetPosition(pb);
  b.GetTransform().SetPosition(pa);
  std::swap(a.currentWorldPos, b.currentWorldPos);
  std::swap(a.currentGridPos, b.currentGridPos);
}

void SitOnHome(const PuzzleStage& stage, PuzzleSinglePiece& piece) {
  PuzzleSinglePiece* occupant = OccupantOfHome(stage, piece);
  if (occupant && occupant != &piece) TradePlaces(piece, *occupant);
}

std::string RestingFaults(const PuzzleStage& stage) {
  std::string faults;
  auto text = [](Vec3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
  };
  const std::vector<PuzzleSinglePiece*> pieces = Pieces(stage);
  for (PuzzleSinglePiece* p : pieces) {
    const std::string name = p->Object().Name();
    const Vec3 at = p->GetTransform().Position();
    const Vec3 scale = p->GetTransform().LocalScale();
    if (!NearlyEqual(scale, Vec3{1, 1, 1}, 1e-4f)) faults += name + " has scale " + text(scale) + "\n";
    PuzzleSinglePiece* owner = nullptr;
    for (PuzzleSinglePiece* q : pieces) {
      if (q->isReversed == p->isReversed && q->initialGridPos == p->currentGridPos) owner = q;
      if (q != p && q->isReversed == p->isReversed && q->currentGridPos == p->currentGridPos) {
        // A clash is seen from both sides, so two pieces on one cell give two lines.
        faults += name + " shares its cell with " + q->Object().Name() + "\n";
      }
    }
    // The owner is the piece whose home is this cell; its name also finds the stencil that marks
    // where the cell lies.
    Transform* stencil = owner ? stage.masksParent->GetTransform().Find(owner->Object().Name()) : nullptr;
    if (!stencil) {
      faults += name + " is on a cell no piece calls home\n";
    } else if (!NearlyEqual(at, stencil->Position(), 1e-4f)) {
      faults += name + " lies at " + text(at) + ", its cell at " + text(stencil->Position()) + "\n";
    }
    if (!NearlyEqual(at, Vec3{p->currentWorldPos, 0}, 1e-4f)) faults += name + " is off its resting place\n";
  }
  return faults;
}

int SolveByDragging(GameTestWorld& t, const PuzzleStage& stage, int maxDrags) {
  int drags = 0;
  auto drag = [&](PuzzleSinglePiece& from, PuzzleSinglePiece& to) {
    t.DragWorld(from.GetTransform().Position(), to.GetTransform().Position());
    t.StepSeconds(0.3f);  // the swap's 0.2 s and a little
    ++drags;
  };
  while (drags < maxDrags) {
    // Read again each round, since a drag may have changed cells and placement.
    const std::vector<PuzzleSinglePiece*> pieces = Pieces(stage);
    PuzzleSinglePiece* mover = nullptr;
    PuzzleSinglePiece* target = nullptr;
    // First any piece the shuffle left on its own cell unplaced: put it back down where it lies.
    for (PuzzleSinglePiece* p : pieces) {
      if (p->IsInRightPlace() || p->currentGridPos != p->initialGridPos) continue;
      mover = p;
      // The same piece as mover and target gives a drag of zero length.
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
    // No mover means every piece is placed; no target means nobody holds the mover's home, and the
    // drag would dereference null.
    if (!mover || !target) break;
    drag(*mover, *target);
  }
  return drags;
}

}  // namespace jig::test
