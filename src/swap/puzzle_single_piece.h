// PuzzleSinglePiece: one piece of the swap puzzle. It knows its home cell (initialGridPos) and the
// cell it occupies (currentGridPos), animates its pick-up, drop, return and swap, marks itself placed
// for good when a swap brings it home, and raises OnSwapped(moved, target) when a swap has finished.
// The grid builder adds it and sets border / spriteRenderer; the group manager registers it;
// InputManager drives it from the pointer.
#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/run/tween.h"

namespace jig {

class Camera;
class SpriteMask;
class SpriteRenderer;
class Collider2D;

class PuzzleSinglePiece final : public Component {
  JIG_COMPONENT(PuzzleSinglePiece)

 public:
  static constexpr float kPickUpScale = 1.1f;
  static constexpr float kPickUpSeconds = 0.2f;
  static constexpr float kSwapSeconds = 0.2f;
  static constexpr float kReturnSeconds = 0.3f;
  static constexpr float kSettleSeconds = 0.2f;
  static constexpr int kGrabbedBorderOrder = 201;
  static constexpr int kMovingLayer = 7;
  static constexpr int kRestingLayer = 0;

  // Raised on the moved piece once a swap has finished, with (moved piece, target).
  Event<PuzzleSinglePiece*, PuzzleSinglePiece*> OnSwapped;

  Vec2i currentGridPos;
  Vec2 currentWorldPos;
  Ref<SpriteRenderer> border;
  Vec2i initialGridPos;
  Ref<SpriteMask> mask;
  Ref<SpriteRenderer> spriteRenderer;
  Ref<Camera> cam;
  int initialSortingIndex = 0;
  int grabbedSortingIndex = 200;
  int grabbedBackSortingOrderIndex = 199;
  bool isReversed = false;
  bool isDragging = false;

  bool IsInRightPlace() const { return isInRightPlace; }

  // Registration by the group manager: home label, orientation, resting place and sorting.
  void Initialize(Vec2i initialGridPos, bool isReversed);

  void GetPuzzleUp();
  void DragPuzzle();
  void Place();
  void ReturnToInitialPos();
  // Back on its cell at once, at rest (a tap picked it up without moving it).
  void SettleInCell();
  // Swaps this piece (moved) with `puzzleToSwapWith` (target); initial = true skips the animation.
  // False when the swap is refused (target placed, or the two differ in orientation): this piece
  // then goes back to its cell. A piece "swapped" with itself while it sits on its home cell is
  // placed there (the hint, or the player putting it back down where the shuffle left it).
  bool Swap(PuzzleSinglePiece& puzzleToSwapWith, bool initial);
  // An undo or redo of a swap: the two trade cells at once, each placed exactly when it is home.
  void ExchangeCells(PuzzleSinglePiece& other);
  // Whether a world point lies on the cell this piece rests on: its collider's outline, placed at
  // currentWorldPos at its resting scale (wherever the piece is drawn or dragged now).
  bool RestingCellContains(Vec2 worldPoint) const;
  void GetSortingUp();
  void GetSortingDown();

  // Animates the scale, replacing any scale animation of this piece still running (the pick-up,
  // the target highlight), so two never fight over one transform.
  void AnimateScale(float scale, float seconds);

  // The shadow: the first sprite renderer on the piece's own object.
  SpriteRenderer* Shadow() const;

  void OnCollisionEnter2D(Collider2D& other) override;
  void Describe(Inspector& in) override;

 private:
  void MarkPlaced();
  void SetPlaced(bool placed);
  void StopScaleAnimation();
  void FinishMoveAnimation();
  bool SwapWithItself(bool initial);

  bool isInRightPlace = false;
  Tween scaleTween;
  Tween moveTween;
};

}  // namespace jig
