/*
 * Stages a single puzzle from scene-set values: OnStart builds the grid and connects the confetti
 * and the completion sound, and Reshuffle scatters the pieces on request. References left unset in
 * the scene are skipped.
 */
#include "swap/creo_manager.h"

#include "engine/core/scene_object.h"
#include "engine/render/particle_burst.h"
#include "shared/global_game_events.h"
#include "swap/puzzle_grid.h"
#include "swap/puzzles_group.h"

namespace jig {

void CreoManager::OnStart() {
  if (grid) grid->Initialize(gridSize, type, bgSprite, gridScale);
  if (confetti && group) {
    // Above every piece: pieces use orders up to 201.
    confetti->sortingOrder = kConfettiOrder;
    group->particles = &confetti->Object();
  }
  // The handler captures this, so OnDestroy has to remove it or a later completion would call into
  // a destroyed component.
  GlobalGameEvents::OnPuzzleCompleted.Add(this, [this] {
    if (completeSound) completeSound->Play();
  });
}

void CreoManager::OnDestroy() { GlobalGameEvents::OnPuzzleCompleted.Remove(this); }

void CreoManager::Reshuffle() {
  if (!group) return;
  if (shuffleSound) shuffleSound->Play();
  // Triangles have a reshuffle of their own in the group; the other shapes share the simple one.
  if (type != MasksType::Triangle) {
    group->SimpleReshuffle();
  } else {
    group->ReShuffleTriangles();
  }
}

void CreoManager::Describe(Inspector& in) {
  in.Field("group", group);
  in.Field("grid", grid);
  in.Field("gridSize", gridSize);
  in.Field("type", type);
  in.Field("bgSprite", bgSprite);
  in.Field("gridScale", gridScale);
  in.Field("confetti", confetti);
  in.Field("shuffleSound", shuffleSound);
  in.Field("completeSound", completeSound);
}

}  // namespace jig
