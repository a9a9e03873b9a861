#include "swap/input_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_event_system.h"
#include "swap/input_collider.h"
#include "swap/puzzle_single_piece.h"

namespace jig {
namespace {

void PlayIfSet(const Ref<AudioSource>& sound) {
  if (sound) sound->Play();
}

}  // namespace

void InputManager::OnCreate() {
  cam = Camera::Main(GetWorld());
  // The trigger is looked for on the first child only. Without it pieces can still be dragged, but
  // no target is ever reported, so a drop sends them back.
  if (Transform* first = GetTransform().Child(0)) inputCollider = first->Object().GetComponent<InputCollider>();
  if (inputCollider) inputCollider->NewPuzzle.Add(this, [this] { OnNewPuzzle(); });
}

void InputManager::OnDestroy() {
  // The listener captures this, so it must not outlive the manager.
  if (inputCollider) inputCollider->NewPuzzle.Remove(this);
}

void InputManager::OnUpdate() {
  World& world = GetWorld();
  const Pointer& pointer = Pointer::Of(world);

  if (pointer.PressedThisFrame()) {
    pressAt = pointer.PressPosition();
    tapping = true;
  }
  if (pointer.PressedThisFrame() && cam) {
    const Vec2 screen = pointer.PressPosition();
    // A press on the interface (a button, an open panel) is meant for the interface, not for
    // the pieces that happen to lie under it.
    if (!UiEventSystem::Of(world).IsPointerOverUi(screen)) {
      const Vec3 p = cam->ScreenToWorldPoint({screen.x, screen.y, 10});
      if (Collider2D* hit = Physics2D::Of(world).OverlapPoint({p.x, p.y})) {
        if (PuzzleSinglePiece* piece = hit->Object().GetComponent<PuzzleSinglePiece>()) {
          if (piece->IsInRightPlace()) return;
          puzzleDragging = piece;
          // A new drag starts without a target: the last drag's one lies elsewhere by now.
          puzzleToSwapWith = nullptr;
          if (inputCollider) inputCollider->Follow(piece);
          piece->GetPuzzleUp();
          PlayIfSet(pickUpSound);
        }
      } else {
        ClearSelection();  // a press beside the picture lets the selection go
      }
    }
  }

  if (tapping) {
    for (const PointerEvent& e : pointer.EventsThisFrame()) {
      if ((e.screenPos - pressAt).Length() > kTapSlop) tapping = false;
    }
    // A drag ends any selection; the dragged piece is the one in hand now.
    if (!tapping && selected) {
      if (selected == puzzleDragging) {
        selected = nullptr;
      } else {
        ClearSelection();
      }
    }
  }

  // Until the press moves it may be a tap: the piece stays on its cell, raised.
  if (pointer.Held() && !tapping) {
    if (!puzzleDragging) return;
    puzzleDragging->DragPuzzle();
    if (inputCollider) {
      const Vec3 p = puzzleDragging->GetTransform().Position();
      inputCollider->GetTransform().SetPosition({p.x, p.y, 0});
    }
  }

  if (pointer.ReleasedThisFrame()) {
    if (!puzzleDragging) return;
    if (inputCollider) inputCollider->GetTransform().SetPosition(kParkedPosition);
    PuzzleSinglePiece& dragged = *puzzleDragging;
    PuzzleSinglePiece* target = puzzleToSwapWith.Get();
    puzzleDragging = nullptr;
    if (inputCollider) inputCollider->followed = nullptr;
    if (tapping) {
      if (target) target->AnimateScale(1, kTargetSeconds);
      puzzleToSwapWith = nullptr;
      Tapped(dragged);
      return;
    }
    const Vec3 dropAt = dragged.GetTransform().Position();
    dragged.Place();
    const Vec2 drop{dropAt.x, dropAt.y};
    const bool overTarget = target && target->RestingCellContains(drop);
    if (!overTarget && dragged.currentGridPos == dragged.initialGridPos && dragged.RestingCellContains(drop)) {
      // The shuffle left this piece on its home cell; put back down there, it is placed. Without
      // this the last such piece of its orientation could only ever be placed by a hint. The
      // trigger never reports the dragged piece itself, so its own cell is tested here.
      if (target) target->AnimateScale(1, kTargetSeconds);
      dragged.Swap(dragged, false);
      PlayIfSet(swapSound);
    } else if (target) {
      const bool swapped = dragged.Swap(*target, false);
      target->AnimateScale(1, kTargetSeconds);
      PlayIfSet(swapped ? swapSound : refusedSound);
    } else {
      dragged.ReturnToInitialPos();
    }
  }
}

void InputManager::OnNewPuzzle() {
  PuzzleSinglePiece* reported = inputCollider ? inputCollider->currentPuzzle.Get() : nullptr;
  if (!reported) return;
  // The former target grows back first, so the hint moves on from one piece to the next.
  if (PuzzleSinglePiece* old = puzzleToSwapWith.Get()) old->AnimateScale(1, kTargetSeconds);
  puzzleToSwapWith = reported;
  reported->AnimateScale(kTargetScale, kTargetSeconds);
}

void InputManager::Tapped(PuzzleSinglePiece& piece) {
  PuzzleSinglePiece* first = selected.Get();
  if (first == &piece) return SelectOrSwap(piece);  // chosen again: back down
  // The press raised it as a pick-up: down on its cell, for the swap or the placing to start from.
  piece.Place();
  piece.SettleInCell();
  if (first || piece.currentGridPos == piece.initialGridPos) return SelectOrSwap(piece);
  selected = &piece;
  piece.GetPuzzleUp();  // the press's pick-up sound was the selection's
}

void InputManager::SelectOrSwap(PuzzleSinglePiece& piece) {
  if (piece.IsInRightPlace() || puzzleDragging) return;
  PuzzleSinglePiece* first = selected.Get();
  if (first && first->IsInRightPlace()) {
    first = nullptr;
    selected = nullptr;
  }
  if (!first && piece.currentGridPos == piece.initialGridPos) {
    // The shuffle left it on its home cell: choosing it puts it down there, placed, as a drag put
    // back down on it would.
    piece.Swap(piece, false);
    PlayIfSet(swapSound);
    return;
  }
  if (!first) {
    selected = &piece;
    piece.GetPuzzleUp();
    PlayIfSet(pickUpSound);
    return;
  }
  selected = nullptr;
  first->Place();
  if (first == &piece) {
    piece.ReturnToInitialPos();
    return;
  }
  const bool swapped = first->Swap(piece, false);
  PlayIfSet(swapped ? swapSound : refusedSound);
}

void InputManager::ClearSelection() {
  PuzzleSinglePiece* first = selected.Get();
  selected = nullptr;
  if (!first || first->IsInRightPlace()) return;
  first->Place();
  first->ReturnToInitialPos();
}

void InputManager::Describe(Inspector& in) {
  in.Field("puzzleDragging", puzzleDragging);
  in.Field("puzzleToSwapWith", puzzleToSwapWith);
  in.Field("selected", selected);
  in.Field("cam", cam);
  in.Field("inputCollider", inputCollider);
  in.Field("pickUpSound", pickUpSound);
  in.Field("swapSound", swapSound);
  in.Field("refusedSound", refusedSound);
}

}  // namespace jig
