// PuzzleSinglePiece: one piece of the swap puzzle. It knows its home cell (initialGridPos) and the
// cell it occupies (currentGridPos), animates its pick-up, drop, return and swap, marks itself placed
// for good when a swap brings it home, and raises OnSwapped(moved, target) when a swap has finished.
// Its mark shows its state by shape: dashed while selected or picked up, a ring with an arrow while
// a hint moves it, a tick once home (gone when the puzzle is solved, so the picture shows whole).
// The grid builder adds it and sets border / spriteRenderer; the group manager registers it;
// InputManager drives it from the pointer.
#pragma once
#include <optional>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/run/tween.h"
#include "shared/mark_looks.h"

namespace jig {

class Camera;
class OutlineMark;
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
  // Marks lie over every resting piece and under a grabbed one, or over it while it is the one marked.
  static constexpr int kRestingMarkOrder = 150;
  static constexpr int kRaisedMarkOrder = 202;
  // How long the hint's mark stays after the hint has sent the piece on its way.
  static constexpr float kHintMarkSeconds = 1.5f;

  // Raised on the moved piece once a swap has finished, with (moved piece, target).
  Event<PuzzleSinglePiece*, PuzzleSinglePiece*> OnSwapped;

  Vec2i currentGridPos;
  Vec2 currentWorldPos;
  Ref<SpriteRenderer> border;
  Vec2i initialGridPos;
  Ref<SpriteMask> mask;
  Ref<SpriteRenderer> spriteRenderer;
  // The mark, on an upright child (set by the grid builder), drawn at markSize (the cell's shorter side).
  Ref<OutlineMark> mark;
  float markSize = 1;
  Ref<Camera> cam;
  int initialSortingIndex = 0;
  int grabbedSortingIndex = 200;
  int grabbedBackSortingOrderIndex = 199;
  bool isReversed = false;
  bool isDragging = false;

  bool IsInRightPlace() const { return isInRightPlace; }
  bool IsSelected() const { return isSelected; }
  bool IsHinted() const { return hintMark.IsActive(); }

  // Selected for a swap without a drag (a tap, a key): marked until cleared or swapped.
  void SetSelected(bool selected);
  // A hint is moving this piece home: the hint's mark shows for kHintMarkSeconds.
  void ShowHintMark();
  // The puzzle is solved: no more marks on this piece.
  void ClearMarks();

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
  // The mark this piece shows now, by precedence: the hint's, home, selected; none once cleared.
  std::optional<MarkKind> MarkNow() const;
  void RefreshMark();

  bool isInRightPlace = false;
  bool isSelected = false;
  bool marksCleared = false;
  Tween hintMark;
  Tween scaleTween;
  Tween moveTween;
};

}  // namespace jig
