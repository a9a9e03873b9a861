/*
 * Moves one piece between cells and keeps its drawing order, marks and placed state in step. A
 * piece is lifted, dragged and put down, then swapped, returned or settled; its cell and resting
 * place change at once while tweens catch up. A piece that reaches its home cell is marked placed
 * and from then on ignores lifting and dragging. Swap reports through OnSwapped when its glide
 * ends, so a running glide is finished rather than dropped before a new move starts. ExchangeCells
 * does the same exchange instantly.
 */
#include "swap/puzzle_single_piece.h"

#include <cmath>
#include <optional>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/geometry/polygon.h"
#include "engine/input/pointer.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/outline_mark.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/run/tween_helpers.h"
#include "shared/global_game_events.h"
#include "shared/mark_looks.h"

namespace jig {

// Call it once the piece stands on its home cell and its picture has its resting order, since both
// are recorded here as the state to come back to.
void PuzzleSinglePiece::Initialize(Vec2i home, bool reversed) {
  initialGridPos = home;
  currentGridPos = home;
  isReversed = reversed;
  const Vec3 p = GetTransform().Position();
  currentWorldPos = {p.x, p.y};
  mask = Object().GetComponent<SpriteMask>();
  if (spriteRenderer) initialSortingIndex = spriteRenderer->sortingOrder;
  grabbedSortingIndex = 200;
  grabbedBackSortingOrderIndex = 199;
  cam = Camera::Main(GetWorld());
}

SpriteRenderer* PuzzleSinglePiece::Shadow() const { return Object().GetComponent<SpriteRenderer>(); }

// The order of the tests is the priority: a hint shows even on a placed piece, and a placed piece
// shows its home mark rather than a selection.
std::optional<MarkKind> PuzzleSinglePiece::MarkNow() const {
  if (marksCleared) return std::nullopt;
  if (IsHinted()) return MarkKind::Hint;
  if (isInRightPlace) return MarkKind::Home;
  if (isSelected || isDragging) return MarkKind::Selected;
  return std::nullopt;
}

void PuzzleSinglePiece::RefreshMark() {
  OutlineMark* m = mark.Get();
  if (!m) return;
  const std::optional<MarkKind> kind = MarkNow();
  m->SetEnabled(kind.has_value());
  if (!kind) return;
  m->SetStyle(MarkLook(*kind, markSize));
  m->sortingOrder = *kind == MarkKind::Home ? kRestingMarkOrder : kRaisedMarkOrder;
}

void PuzzleSinglePiece::SetSelected(bool selected) {
  // A placed piece cannot be selected; asking for it clears the flag instead.
  isSelected = selected && !isInRightPlace;
  RefreshMark();
}

void PuzzleSinglePiece::ShowHintMark() {
  hintMark.Kill();
  Ref<PuzzleSinglePiece> self = this;
  // The tween has an empty step and serves as a timer: when it ends, the mark falls back to
  // whatever MarkNow gives. The reference guards against a piece destroyed meanwhile.
  hintMark = ValueTo(*this, 0, 1, kHintMarkSeconds, [](float) {}).OnComplete([self] {
    if (self) self->RefreshMark();
  });
  RefreshMark();
}

void PuzzleSinglePiece::ClearMarks() {
  marksCleared = true;
  RefreshMark();
}

void PuzzleSinglePiece::StopScaleAnimation() {
  scaleTween.Kill();
  scaleTween = Tween();
}

void PuzzleSinglePiece::FinishMoveAnimation() {
  // Finished, not dropped: the end of a swap lowers its target again and reports the swap, which
  // must happen even when the piece is grabbed or swapped anew before it arrives.
  Tween running = moveTween;
  // The member is cleared before the completion runs, so a callback that looks at or replaces
  // moveTween does not meet the one being finished.
  moveTween = Tween();
  running.Kill(true);
}

void PuzzleSinglePiece::AnimateScale(float scale, float seconds) {
  StopScaleAnimation();
  scaleTween = ScaleTo(Object(), scale, seconds);
}

// Raises the piece above the others: picture and mask move to the grabbed orders together, or the
// mask would no longer cut its own picture.
void PuzzleSinglePiece::GetPuzzleUp() {
  if (isInRightPlace) return;
  // A piece picked up while it still glides follows the finger, not the glide.
  FinishMoveAnimation();
  Transform& t = GetTransform();
  t.SetPosition(t.Position() + Vec3{0, 0, 1});
  AnimateScale(kPickUpScale, kPickUpSeconds);
  if (spriteRenderer) spriteRenderer->sortingOrder = grabbedSortingIndex;
  if (mask) mask->SetRange(grabbedSortingIndex, grabbedBackSortingOrderIndex);
  if (border) border->sortingOrder = kGrabbedBorderOrder;
  isDragging = true;
  RefreshMark();
}

void PuzzleSinglePiece::DragPuzzle() {
  if (isInRightPlace || !cam) return;
  const Vec2 screen = Pointer::Of(GetWorld()).Position();
  const Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 10});
  // The piece's origin goes right under the pointer, whatever point was touched. Only x and y come
  // from the camera; the depth is fixed at 1.
  GetTransform().SetPosition({world.x, world.y, 1});
}

// Ends the drag and restores the resting orders, but leaves the piece where it was let go and at
// its lifted scale. ReturnToInitialPos or Swap brings it to a cell and back to scale 1.
void PuzzleSinglePiece::Place() {
  if (isInRightPlace) return;
  isDragging = false;
  isSelected = false;
  RefreshMark();
  if (spriteRenderer) spriteRenderer->sortingOrder = initialSortingIndex;
  if (mask) mask->SetRange(initialSortingIndex, -1);
  // The outline goes back under the pieces above this one, where the build put it; left at the
  // raised order it would be drawn over any piece dragged across it later.
  if (border) border->sortingOrder = initialSortingIndex + 1;
  Transform& t = GetTransform();
  t.SetPosition(t.Position() + Vec3{0, 0, 1});
}

// Glides to the cell the piece occupies now, which need not be its home cell. The scale shrinks
// back only after arrival.
void PuzzleSinglePiece::ReturnToInitialPos() {
  FinishMoveAnimation();
  Ref<PuzzleSinglePiece> self = this;
  moveTween = MoveTo(Object(), {currentWorldPos.x, currentWorldPos.y, 0}, kReturnSeconds).OnComplete([self] {
    if (self) self->AnimateScale(1, kSettleSeconds);
  });
}

// Jumps to the current cell without a tween. Scale and drawing orders are left as they are.
void PuzzleSinglePiece::SettleInCell() {
  FinishMoveAnimation();
  isDragging = false;
  GetTransform().SetPosition({currentWorldPos.x, currentWorldPos.y, 0});
}

// Once the flag is set, GetPuzzleUp, DragPuzzle and Place return at once and Swap refuses the
// piece as a target for another one. Shadow and border go, so it blends into the picture.
void PuzzleSinglePiece::MarkPlaced() {
  isInRightPlace = true;
  isSelected = false;
  RefreshMark();
  if (SpriteRenderer* shadow = Shadow()) shadow->SetEnabled(false);
  if (border) border->SetEnabled(false);
}

void PuzzleSinglePiece::SetPlaced(bool placed) {
  if (placed) return MarkPlaced();
  isInRightPlace = false;
  if (SpriteRenderer* shadow = Shadow()) shadow->SetEnabled(true);
  if (border) border->SetEnabled(true);
  RefreshMark();
}

// Unlike Swap it checks neither placement nor isReversed, and raises no OnSwapped for this
// exchange. Calling it twice restores the cells.
void PuzzleSinglePiece::ExchangeCells(PuzzleSinglePiece& other) {
  for (PuzzleSinglePiece* p : {this, &other}) {
    p->isSelected = false;
    // Moves are finished before scales are stopped, because the end of a return glide starts a new
    // scale tween.
    p->FinishMoveAnimation();
    p->StopScaleAnimation();
  }
  std::swap(currentGridPos, other.currentGridPos);
  std::swap(currentWorldPos, other.currentWorldPos);
  for (PuzzleSinglePiece* p : {this, &other}) {
    p->GetTransform().SetPosition({p->currentWorldPos.x, p->currentWorldPos.y, 0});
    p->GetTransform().SetLocalScale({1, 1, 1});
    // Works both ways: a piece arriving home is placed, and one taken from home gets its shadow
    // and border back.
    p->SetPlaced(p->currentGridPos == p->initialGridPos);
  }
}

// Tests the cell the piece belongs to, not where it is drawn, so a point still hits while the
// piece is dragged or gliding.
bool PuzzleSinglePiece::RestingCellContains(Vec2 worldPoint) const {
  const auto* collider = Object().GetComponent<Collider2D>();
  if (!collider) return false;
  // At rest the piece's own scale is 1: only what lies above it scales the outline.
  const Transform& t = GetTransform();
  const Vec3 above = t.Parent() ? t.Parent()->LossyScale() : Vec3{1, 1, 1};
  if (above.x == 0 || above.y == 0) return false;
  // Undoes rotation, then scale. For a piece turned by 180 degrees under a parent scale of 0.5, a
  // point 0.1 to the right of the centre becomes x = -0.1 / 0.5 = -0.2.
  const Vec3 d = t.Rotation().Inverse().Rotate(Vec3{worldPoint - currentWorldPos, 0});
  const Vec2 local{d.x / above.x, d.y / above.y};
  for (const ShapeDef& shape : collider->Shapes()) {
    switch (shape.kind) {
      case ShapeKind::Polygon:
        if (polygon::Contains(shape.path, local)) return true;
        break;
      case ShapeKind::Box: {
        const Vec2 q = local - shape.offset;
        if (std::abs(q.x) <= shape.size.x * 0.5f && std::abs(q.y) <= shape.size.y * 0.5f) return true;
        break;
      }
      case ShapeKind::Circle:
        if ((local - shape.offset).Length() <= shape.radius) return true;
        break;
    }
  }
  return false;
}

// Expects Swap to have finished the old tweens and reset the scale. Away from home the piece just
// glides back to its cell and nothing is reported.
bool PuzzleSinglePiece::SwapWithItself(bool initial) {
  if (currentGridPos != initialGridPos) {
    moveTween = MoveTo(Object(), {currentWorldPos.x, currentWorldPos.y, 0}, kReturnSeconds);
    return false;
  }
  MarkPlaced();
  // Settles on its own cell wherever it was let go, then reports like any swap so the group
  // recounts and checks for completion.
  const float seconds = initial ? 0.0f : kSwapSeconds;
  if (!initial) GetSortingUp();
  Ref<PuzzleSinglePiece> self = this;
  moveTween = MoveTo(Object(), {currentWorldPos.x, currentWorldPos.y, 0}, seconds).OnComplete([self, initial] {
    PuzzleSinglePiece* p = self.Get();
    if (!p) return;
    if (!initial) p->GetSortingDown();
    p->GetTransform().SetLocalScale({1, 1, 1});
    p->OnSwapped.Raise(p, p);
  });
  return true;
}

// Returns true once the cells are exchanged, while the pieces may still be gliding; false means
// this piece goes back to its cell. With initial set, the glide takes no time and no piece is
// raised.
bool PuzzleSinglePiece::Swap(PuzzleSinglePiece& target, bool initial) {
  PuzzleSinglePiece& moved = *this;
  // A swap, made or refused, ends a selection.
  moved.SetSelected(false);
  target.SetSelected(false);
  // Finished first, so the target's position read below is its resting place. The scale tweens are
  // stopped afterwards, since finishing a return glide starts one.
  moved.FinishMoveAnimation();
  target.FinishMoveAnimation();
  target.StopScaleAnimation();
  moved.StopScaleAnimation();
  target.GetTransform().SetLocalScale({1, 1, 1});
  moved.GetTransform().SetLocalScale({1, 1, 1});

  if (&target == &moved) return SwapWithItself(initial);
  if (target.isInRightPlace || moved.isReversed != target.isReversed) {
    moved.moveTween = MoveTo(moved.Object(), {moved.currentWorldPos.x, moved.currentWorldPos.y, 0}, kReturnSeconds);
    return false;
  }

  // The cells change before the comparison, so both pieces are judged on where they are going.
  // Either, both or neither may come home.
  std::swap(moved.currentGridPos, target.currentGridPos);
  if (moved.currentGridPos == moved.initialGridPos) moved.MarkPlaced();
  if (target.currentGridPos == target.initialGridPos) target.MarkPlaced();

  const float seconds = initial ? 0.0f : kSwapSeconds;
  const Vec3 targetWorld = target.GetTransform().Position();
  const Vec2 movedRest = {targetWorld.x, targetWorld.y};
  // Taken from the stored place, not the transform: the moved piece may still lie wherever the
  // finger let it go.
  const Vec2 targetRest = moved.currentWorldPos;
  // The resting places change with the cells, at once: a piece grabbed or swapped again while
  // this animation still runs must already know where it belongs.
  moved.currentWorldPos = movedRest;
  target.currentWorldPos = targetRest;

  // This glide has no callback. The target's glide alone reports, so one swap raises one event.
  moved.moveTween = MoveTo(moved.Object(), targetWorld, seconds);
  if (!initial) target.GetSortingUp();
  Ref<PuzzleSinglePiece> movedRef = &moved;
  Ref<PuzzleSinglePiece> targetRef = &target;
  target.moveTween = MoveTo(target.Object(), {targetRest.x, targetRest.y, 0}, seconds)
                         .OnComplete([movedRef, targetRef, initial, movedRest, targetRest] {
                           PuzzleSinglePiece* t = targetRef.Get();
                           PuzzleSinglePiece* m = movedRef.Get();
                           if (!t || !m) return;
                           // Lowered before the event, so listeners find the target back in its
                           // resting order and layer.
                           if (!initial) t->GetSortingDown();
                           m->currentWorldPos = movedRest;
                           t->currentWorldPos = targetRest;
                           t->GetTransform().SetLocalScale({1, 1, 1});
                           m->OnSwapped.Raise(m, t);
                         });
  return true;
}

// Like GetPuzzleUp but for a gliding piece: it changes layer as well, and neither scales nor
// counts as dragged.
void PuzzleSinglePiece::GetSortingUp() {
  if (spriteRenderer) spriteRenderer->sortingOrder = grabbedSortingIndex;
  if (mask) mask->SetRange(grabbedSortingIndex, grabbedBackSortingOrderIndex);
  Object().SetLayer(kMovingLayer);
  // The outline travels with the raised picture; left at its resting order it would vanish under
  // the piece's own picture for the length of the swap.
  if (border) border->sortingOrder = kGrabbedBorderOrder;
}

void PuzzleSinglePiece::GetSortingDown() {
  if (spriteRenderer) spriteRenderer->sortingOrder = initialSortingIndex;
  if (mask) mask->SetRange(initialSortingIndex, -1);
  Object().SetLayer(kRestingLayer);
  if (border) border->sortingOrder = initialSortingIndex;
}

void PuzzleSinglePiece::OnCollisionEnter2D(Collider2D&) {
  // Contacts of resting or gliding pieces are ignored.
  if (isDragging) GlobalGameEvents::OnGridIntersect.Raise();
}

void PuzzleSinglePiece::Describe(Inspector& in) {
  // Read-only, because the flag has to change together with the shadow, the border and the mark.
  in.ReadOnly("IsInRightPlace", isInRightPlace);
  in.Field("currentGridPos", currentGridPos);
  in.Field("currentWorldPos", currentWorldPos);
  in.Field("border", border);
  in.Field("initialGridPos", initialGridPos);
  in.Field("mask", mask);
  in.Field("spriteRenderer", spriteRenderer);
  in.Field("cam", cam);
  in.Field("initialSortingIndex", initialSortingIndex);
  in.Field("grabbedSortingIndex", grabbedSortingIndex);
  in.Field("grabbedBackSortingOrderIndex", grabbedBackSortingOrderIndex);
  in.Field("isReversed", isReversed);
  in.Field("isDragging", isDragging);
}

}  // namespace jig
