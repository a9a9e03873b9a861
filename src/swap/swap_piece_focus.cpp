/*
 * Registers with UiFocus while enabled and tells it which pieces the keyboard can reach. The list
 * of items and the rectangle of a single piece both come from ReachableRect, so the two agree on
 * what is reachable. Choosing and cancelling go to the InputManager found by Hand, which holds the
 * selection.
 */
#include "swap/swap_piece_focus.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer_base.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_focus.h"
#include "swap/input_manager.h"
#include "swap/puzzle_single_piece.h"
#include "swap/puzzles_group.h"

namespace jig {

void SwapPieceFocus::OnEnable() { UiFocus::Of(GetWorld()).AddSource(this); }

void SwapPieceFocus::OnDisable() {
  // FindService may come back empty, and then there is no registration left to remove.
  if (UiFocus* focus = GetWorld().FindService<UiFocus>()) focus->RemoveSource(this);
}

InputManager* SwapPieceFocus::Hand() const {
  if (InputManager* m = input.Get()) return m;
  return Object().GetComponent<InputManager>();
}

std::optional<Rect> SwapPieceFocus::ReachableRect(const PuzzleSinglePiece& piece) const {
  Camera* cam = Camera::Main(GetWorld());
  if (!cam || piece.IsInRightPlace() || !piece.Object().ActiveInHierarchy()) return std::nullopt;
  const std::optional<Aabb> box = WorldBoundsOf(piece.Object());
  if (!box) return std::nullopt;
  // The bounds are corners while Rect takes a corner and a size: min (1, 2) and max (4, 6) become
  // {1, 2, 3, 4}.
  const Rect screen = ScreenRectOf(*cam, {box->min.x, box->min.y, box->max.x - box->min.x, box->max.y - box->min.y});
  // Only the centre is tested, so a piece partly under the interface is still offered while its
  // centre is clear.
  if (UiEventSystem::Of(GetWorld()).IsPointerOverUi(screen.Center())) return std::nullopt;
  return screen;
}

void SwapPieceFocus::CollectFocusItems(std::vector<FocusItem>& out) {
  const PuzzlesGroup* pieces = group.Get();
  if (!pieces) return;
  for (const auto* list : {&pieces->puzzlesInGroup, &pieces->puzzlesInGroupReversed}) {
    for (const Ref<PuzzleSinglePiece>& piece : *list) {
      if (!piece) continue;
      if (auto rect = ReachableRect(*piece)) out.push_back({&piece->Object(), *rect});
    }
  }
}

std::optional<Rect> SwapPieceFocus::FocusRectOf(SceneObject& object) {
  const PuzzleSinglePiece* piece = object.GetComponent<PuzzleSinglePiece>();
  return piece ? ReachableRect(*piece) : std::nullopt;
}

void SwapPieceFocus::Activate(SceneObject& object) {
  InputManager* hand = Hand();
  PuzzleSinglePiece* piece = object.GetComponent<PuzzleSinglePiece>();
  if (hand && piece) hand->SelectOrSwap(*piece);
}

// Returns true only when a selected piece was put down, which tells the caller whether the cancel
// was used here.
bool SwapPieceFocus::Cancel() {
  InputManager* hand = Hand();
  if (!hand || !hand->selected) return false;
  hand->ClearSelection();
  return true;
}

void SwapPieceFocus::Describe(Inspector& in) {
  in.Field("input", input);
  in.Field("group", group);
}

}  // namespace jig
