// InputCollider: the small trigger that follows the centre of the piece being dragged and reports
// the piece under it, which becomes the drop target. It raises NewPuzzle whenever an overlapping
// piece other than the one it reported last shows up (overlaps are reported every physics step).
// The piece it follows overlaps it all the time and is never reported: InputManager names it with
// Follow(), otherwise the target would flip between that piece and the one under it every step.
#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace jig {

class PuzzleSinglePiece;

class InputCollider final : public Component {
  JIG_COMPONENT(InputCollider)

 public:
  Event<> NewPuzzle;
  Ref<PuzzleSinglePiece> currentPuzzle;
  // The dragged piece, which the trigger sits on and must not report.
  Ref<PuzzleSinglePiece> followed;

  // Starts following a newly picked-up piece: nothing has been reported for this drag yet.
  void Follow(PuzzleSinglePiece* piece);

  void OnTriggerStay2D(Collider2D& other) override;
  void Describe(Inspector& in) override;
};

}  // namespace jig
