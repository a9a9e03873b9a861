// InputManager: the player's hand on the swap puzzle. Every frame it turns the pointer's press, hold
// and release into picking up a piece, dragging it and dropping it; a drop on the current target
// swaps the two pieces, a drop without one sends the piece back. The target comes from the
// InputCollider on the manager's first child. Play without dragging: a tap (a press and release
// without a move) selects a piece, a tap on another swaps the two, a tap on the selected one lets it
// go; a tap on a piece the shuffle left on its home cell places it. Optional sound sources are set
// by the scene.
#pragma once
#include "engine/core/component.h"

namespace jig {

class AudioSource;
class Camera;
class InputCollider;
class PuzzleSinglePiece;

class InputManager final : public Component {
  JIG_COMPONENT(InputManager)

 public:
  static constexpr float kTargetScale = 0.9f;
  static constexpr float kTargetSeconds = 0.3f;
  static constexpr Vec3 kParkedPosition{20, 0, 0};
  // A press and release whose pointer stays within this many screen pixels of the press is a tap.
  static constexpr float kTapSlop = 12;

  Ref<PuzzleSinglePiece> puzzleDragging;
  Ref<PuzzleSinglePiece> puzzleToSwapWith;
  Ref<Camera> cam;
  Ref<InputCollider> inputCollider;

  // Sounds (scene content, each may be none): a piece picked up, a swap started, a drop refused.
  Ref<AudioSource> pickUpSound;
  Ref<AudioSource> swapSound;
  Ref<AudioSource> refusedSound;

  void OnCreate() override;
  void OnDestroy() override;
  void OnUpdate() override;
  void Describe(Inspector& in) override;

  void OnNewPuzzle();

  // Play without dragging (a tap or a key): the first piece chosen is selected, raised as a pick-up
  // raises it; the next one chosen is swapped with it, and choosing the selected one again puts it
  // back down on its cell. A piece the shuffle left on its home cell is placed there when chosen.
  // Placed pieces are refused.
  Ref<PuzzleSinglePiece> selected;
  void SelectOrSwap(PuzzleSinglePiece& piece);
  // Puts the selected piece back down on its cell, unswapped.
  void ClearSelection();

 private:
  // A tap on `piece`, which the press raised: selects it or completes the choice.
  void Tapped(PuzzleSinglePiece& piece);
  Vec2 pressAt;
  bool tapping = false;  // the press of this gesture has not moved beyond kTapSlop
};

}  // namespace jig
