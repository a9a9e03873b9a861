/*
 * Makes loose pieces playable from the keyboard as a source of items for UiFocus. ReachableRect
 * decides which pieces may take the focus; Activate, Steer and Cancel turn keys into calls on
 * MovePieces, and MarkFocus hands the look to PieceMarks. What is lifted is asked of MovePieces on
 * each call rather than remembered here.
 */
#include "jigsaw/table/piece_focus.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_focus.h"
#include "jigsaw/table/attach_pieces.h"
#include "jigsaw/table/free_table.h"
#include "jigsaw/table/jigsaw_names.h"
#include "jigsaw/table/move_pieces.h"
#include "jigsaw/table/piece_marks.h"

namespace jig {

void PieceFocus::OnEnable() { UiFocus::Of(GetWorld()).AddSource(this); }

// Must undo OnEnable, or UiFocus would keep a pointer to a disabled source. A world without the
// service is accepted.
void PieceFocus::OnDisable() {
  if (UiFocus* focus = GetWorld().FindService<UiFocus>()) focus->RemoveSource(this);
}

// Null when neither the reference nor a sibling exists, so callers check the result.
MovePieces* PieceFocus::Hand() const {
  if (MovePieces* m = movePieces.Get()) return m;
  return Object().GetComponent<MovePieces>();
}

AttachPieces* PieceFocus::Table() const {
  const MovePieces* hand = Hand();
  return hand ? hand->attachPieces.Get() : nullptr;
}

// Used both to collect items and to refresh a focused one, so a piece loses its rectangle by the
// same rules that would keep it off the list.
std::optional<Rect> PieceFocus::ReachableRect(SceneObject& piece) const {
  const MovePieces* hand = Hand();
  Camera* cam = Camera::Main(GetWorld());
  if (!hand || !hand->isPuzzlePlaying || !cam || !piece.ActiveInHierarchy() || !piece.CompareTag(kTagLoosePiece)) {
    return std::nullopt;
  }
  const std::optional<Rect> drawn = DrawnRect(piece);
  if (!drawn) return std::nullopt;
  const Rect screen = ScreenRectOf(*cam, *drawn);
  const Vec2 centre = screen.Center();
  const Vec2i size = GetWorld().ScreenSize();
  // Only the centre counts, edges included: a piece half off the screen can still be focused. This
  // applies to the lifted piece too; just the interface test below is waived for it.
  if (centre.x < 0 || centre.y < 0 || centre.x > static_cast<float>(size.x) || centre.y > static_cast<float>(size.y)) {
    return std::nullopt;
  }
  // The lifted piece stays in reach wherever it is steered; any other must be where a tap would find it.
  const SceneObject* lifted = hand->Lifted();
  // A group hangs directly under its lifted piece, so one look at the parent is enough.
  const bool held = lifted && (lifted == &piece || piece.GetTransform().Parent() == &lifted->GetTransform());
  if (!held && MovePieces::InterfaceTakesPress(UiEventSystem::Of(GetWorld()).RaycastAll(centre))) return std::nullopt;
  return screen;
}

void PieceFocus::CollectFocusItems(std::vector<FocusItem>& out) {
  AttachPieces* table = Table();
  const MovePieces* hand = Hand();
  if (!table || !hand) return;
  // While one is lifted the focus stays with it (and its group): Enter puts it down first.
  const SceneObject* lifted = hand->Lifted();
  for (const Ref<SceneObject>& piece : table->unplacedPieces) {
    if (!piece) continue;
    if (lifted && piece.Get() != lifted && piece->GetTransform().Parent() != &lifted->GetTransform()) continue;
    if (auto rect = ReachableRect(*piece)) out.push_back({piece, *rect});
  }
}

std::optional<Rect> PieceFocus::FocusRectOf(SceneObject& object) { return ReachableRect(object); }

// With a piece in hand the argument is not used: activating any member of the group puts the whole
// of it down.
void PieceFocus::Activate(SceneObject& object) {
  MovePieces* hand = Hand();
  if (!hand) return;
  if (hand->Lifted()) {
    hand->DropLifted();
  } else {
    hand->Lift(object);
  }
}

// Measures the step as the world distance between two screen points kStepPixels apart, so it
// shrinks as the camera zooms in. If 100 pixels span one unit, 24 pixels give 0.24, and a
// snapMargin of 0.15 cuts that to 0.15.
float PieceFocus::StepLength() const {
  // Used when there is no main camera; the snapping cap below still applies.
  float step = 0.1f;
  if (Camera* cam = Camera::Main(GetWorld())) {
    const Vec3 a = cam->ScreenToWorldPoint({0, 0, 10});
    const Vec3 b = cam->ScreenToWorldPoint({kStepPixels, 0, 10});
    step = std::max(std::fabs(b.x - a.x), 1e-4f);
  }
  if (const AttachPieces* table = Table(); table && table->snapMargin > 0) step = std::min(step, table->snapMargin);
  return step;
}

// Works from the lifted piece's present position, so repeated keys add up. False means nothing was
// lifted and the key had no use here.
bool PieceFocus::Steer(Vec2 direction, bool large) {
  MovePieces* hand = Hand();
  SceneObject* lifted = hand ? hand->Lifted() : nullptr;
  if (!lifted) return false;
  // The factor comes after the snapping cap, so a large step may pass it: 0.15 becomes 0.9.
  const float length = StepLength() * (large ? static_cast<float>(kLargeSteps) : 1.0f);
  const Vec3 p = lifted->GetTransform().Position();
  // Screen y grows downwards, the table's upwards.
  Vec2 to{p.x + direction.x * length, p.y - direction.y * length};
  // The held point stays on the reachable table, so the piece never goes where the keys lose it.
  if (hand->freeTable) {
    const Rect area = hand->freeTable();
    // An empty area sets no limit; clamping to it would pin the piece to a point or a line.
    if (area.width > 0 && area.height > 0) {
      to.x = std::clamp(to.x, area.x, area.xMax());
      to.y = std::clamp(to.y, area.y, area.yMax());
    }
  }
  hand->MoveLiftedTo(to);
  return true;
}

// Returns true only when a piece was put back, so the caller can tell whether the key was used.
bool PieceFocus::Cancel() {
  MovePieces* hand = Hand();
  if (!hand || !hand->Lifted()) return false;
  hand->PutBackLifted();
  return true;
}

// PieceMarks::Show reports nothing when a piece has no outline, so the result is read back with
// IsShown.
bool PieceFocus::MarkFocus(SceneObject& object, bool focused) {
  PieceMarks& marks = PieceMarks::Of(GetWorld());
  if (!focused) {
    marks.Hide(object, MarkKind::Focus);
    return true;
  }
  marks.Show(object, MarkKind::Focus);
  return marks.IsShown(object, MarkKind::Focus);  // a piece without a cut is left to the ring
}

void PieceFocus::Describe(Inspector& in) {
  in.Field("movePieces", movePieces);
  in.ReadOnly("stepLength", StepLength());
}

}  // namespace jig
