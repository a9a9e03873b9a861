/*
 * Remembers the piece reported last, so an overlap that repeats every physics step does not raise
 * the event each time.
 */
#include "swap/input_collider.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider_2d.h"
#include "swap/puzzle_single_piece.h"

namespace jig {

void InputCollider::Follow(PuzzleSinglePiece* piece) {
  followed = piece;
  // Lets the last drag's target be reported again in this drag.
  currentPuzzle = nullptr;
}

void InputCollider::OnTriggerStay2D(Collider2D& other) {
  PuzzleSinglePiece* piece = other.Object().GetComponent<PuzzleSinglePiece>();
  if (!piece || piece == currentPuzzle.Get() || piece == followed.Get()) return;
  currentPuzzle = piece;
  // Raised after currentPuzzle is set, because the listener reads the piece from there.
  NewPuzzle.Raise();
}

void InputCollider::Describe(Inspector& in) {
  in.Field("currentPuzzle", currentPuzzle);
  in.Field("followed", followed);
}

}  // namespace jig
