#include "jigsaw/table/move_pieces.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_3d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer_base.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "jigsaw/table/attach_pieces.h"
#include "jigsaw/table/depth_order.h"
#include "jigsaw/table/find_pieces.h"
#include "jigsaw/table/free_table.h"
#include "jigsaw/table/glide.h"
#include "jigsaw/table/jigsaw_names.h"
#include "jigsaw/table/piece_marks.h"
#include "jigsaw/table/table_history.h"

namespace jig {
namespace {

void CollectPieces(Transform& t, std::vector<Ref<SceneObject>>& out) {
  for (Transform* child : t.Children()) {
    if (child->Object().GetComponent<BoxCollider>()) out.emplace_back(&child->Object());
    CollectPieces(*child, out);
  }
}

}  // namespace

void MovePieces::OnUpdate() {
  if (!isPuzzlePlaying) {
    // Play stopped (a menu, leaving): a piece left lifted goes back where it lay.
    PutBackLifted();
    return;
  }
  const Pointer& pointer = Pointer::Of(GetWorld());
  if (pointer.PressedThisFrame()) {
    pressAt = pointer.PressPosition();
    tapping = true;
    pressOnUi = InterfaceTakesPress(UiEventSystem::Of(GetWorld()).RaycastAll(pressAt));
    pickedByPress = !lifted && PositionClick(pressAt);
  }
  if (tapping) {
    for (const PointerEvent& e : pointer.EventsThisFrame()) {
      if ((e.screenPos - pressAt).Length() > kTapSlop) tapping = false;
    }
    if (!tapping && lifted && !pressOnUi) DragFromLifted();
  }
  // A lifted piece stays where it is; only a held one follows the pointer.
  if (isSelected && !lifted) PieceMovement();
  if (pointer.ReleasedThisFrame()) {
    if (lifted) {
      if (tapping && !pressOnUi) TapWhileLifted(pointer.Position());
    } else if (isSelected && tapping && pickedByPress && clickedPiece) {
      // A tap on a loose piece lifts it where it lay instead of dropping it.
      clickedPiece->GetTransform().SetPosition({liftedFrom.x, liftedFrom.y, zPos});
      SetLifted(true);
    } else {
      ReleasePiece();
    }
    tapping = false;
  }
}

void MovePieces::DragFromLifted() {
  Camera* cam = Camera::Main(GetWorld());
  if (!cam || !clickedPiece) return;
  const Ray ray = cam->ScreenPointToRay(pressAt);
  const auto hit = pick ? pick(ray) : Physics3D::Of(GetWorld()).Raycast(ray);
  if (!hit || !hit->collider->Object().CompareTag(kTagLoosePiece)) return;  // on empty table: the view pans
  if (Holds(hit->collider->Object())) {
    // The lifted piece itself: it is in hand now, held where the press took it.
    const Vec3 p = clickedPiece->GetTransform().Position();
    offset = {hit->point.x - p.x, hit->point.y - p.y, 0};
    rayDistance = hit->distance;
    SetLifted(false);
    return;
  }
  // Another piece: the lifted one goes back and the drag takes that one.
  PutBackLifted();
  pickedByPress = PositionClick(pressAt);
}

bool MovePieces::PositionClick(Vec2 screen) {
  World& world = GetWorld();
  Camera* cam = Camera::Main(world);
  if (!cam) return false;
  // A press on a button or an open panel is meant for the interface, not for the piece under it.
  if (InterfaceTakesPress(UiEventSystem::Of(world).RaycastAll(screen))) return false;
  FinishReturns();
  const Ray ray = cam->ScreenPointToRay(screen);
  const auto hit = pick ? pick(ray) : Physics3D::Of(world).Raycast(ray);
  if (!hit || !hit->collider->Object().CompareTag(kTagLoosePiece)) return false;
  // A hold whose release never came: that piece is dropped first, with its attachment pass and its
  // shadow, before the new pick.
  if (isSelected) {
    ReleasePiece();
    FinishReturns();
  }
  PickUp(hit->collider->Object(), hit->point, hit->distance);
  return true;
}

void MovePieces::PickUp(SceneObject& piece, Vec3 grab, float distance) {
  if (auto* history = Object().GetComponent<TableHistory>()) history->BeginStep();

  zPos = NextPickDepth(attachPieces ? &attachPieces->Object() : nullptr, zPos);
  Transform& pieceT = piece.GetTransform();
  const Vec3 piecePos = pieceT.Position();
  rayDistance = distance;
  clickedPiece = &piece;
  offset = {grab.x - piecePos.x, grab.y - piecePos.y, 0};
  SetShadowVisible(piece, false);

  movedPieces.clear();
  Transform* parent = pieceT.Parent();
  if (parent && parent->Object().Name() == kGroupName) {
    CollectPieces(*parent, movedPieces);
    for (const Ref<SceneObject>& member : movedPieces) SetShadowVisible(*member, false);
    // Re-anchor the group on the grabbed piece so that the group's origin is the point that
    // follows the pointer; nothing moves in the world.
    std::vector<std::pair<Transform*, Vec3>> offsets;
    for (const Ref<SceneObject>& member : movedPieces) {
      if (member.Get() == &piece || !member->CompareTag(kTagLoosePiece)) continue;
      offsets.emplace_back(&member->GetTransform(), member->GetTransform().Position() - piecePos);
    }
    parent->SetPosition(piecePos);
    pieceT.SetPosition(piecePos);
    for (auto& [t, off] : offsets) t->SetPosition(piecePos + off);
    clickedPiece = &parent->Object();
  } else {
    movedPieces.emplace_back(&piece);
  }
  liftedFrom = piecePos;
  isSelected = true;
}

bool MovePieces::Lift(SceneObject& piece) {
  if (!isPuzzlePlaying || !piece.CompareTag(kTagLoosePiece) || !piece.ActiveInHierarchy()) return false;
  if (isSelected) {
    if (lifted) {
      DropLifted();
    } else {
      ReleasePiece();
    }
  }
  FinishReturns();
  // Held by its origin, at the camera's distance, so a later tap puts the origin where it lands.
  const Vec3 p = piece.GetTransform().Position();
  Camera* cam = Camera::Main(GetWorld());
  const float distance = cam ? std::abs(p.z - cam->GetTransform().Position().z) : 0;
  PickUp(piece, p, distance);
  clickedPiece->GetTransform().SetPosition({liftedFrom.x, liftedFrom.y, zPos});
  SetLifted(true);
  return true;
}

void MovePieces::MoveLiftedTo(Vec2 world) {
  if (SceneObject* held = Lifted()) held->GetTransform().SetPosition({world.x, world.y, zPos});
}

void MovePieces::DropLifted() {
  if (!lifted) return;
  SetLifted(false);
  ReleasePiece();
}

void MovePieces::SetLifted(bool on) {
  lifted = on;
  // The lifted mark along each piece's cut: a double line, not a colour.
  PieceMarks& marks = PieceMarks::Of(GetWorld());
  for (const Ref<SceneObject>& piece : movedPieces) {
    if (!piece) continue;
    if (on) {
      marks.Show(*piece, MarkKind::Lifted);
    } else {
      marks.Hide(*piece, MarkKind::Lifted);
    }
  }
}

void MovePieces::PutBackLifted() {
  if (!lifted) return;
  SetLifted(false);
  if (clickedPiece) clickedPiece->GetTransform().SetPosition(liftedFrom);
  for (const Ref<SceneObject>& piece : movedPieces) {
    if (piece && !piece->CompareTag(kTagPlacedPiece)) SetShadowVisible(*piece, true);
  }
  clickedPiece = nullptr;
  movedPieces.clear();
  isSelected = false;
  // Back where it lay: the step changed nothing and is forgotten.
  if (auto* history = Object().GetComponent<TableHistory>()) history->EndStep();
}

bool MovePieces::Holds(const SceneObject& object) const {
  return std::any_of(movedPieces.begin(), movedPieces.end(), [&](const Ref<SceneObject>& p) { return p.Get() == &object; });
}

void MovePieces::TapWhileLifted(Vec2 screen) {
  Camera* cam = Camera::Main(GetWorld());
  if (!cam || !clickedPiece) return;
  const Ray ray = cam->ScreenPointToRay(screen);
  const auto hit = pick ? pick(ray) : Physics3D::Of(GetWorld()).Raycast(ray);
  if (hit && Holds(hit->collider->Object())) {
    PutBackLifted();
    return;
  }
  const Vec3 p = ray.origin + ray.direction.Normalized() * rayDistance;
  clickedPiece->GetTransform().SetPosition({p.x - offset.x, p.y - offset.y, zPos});
  DropLifted();
}

void MovePieces::PieceMovement() {
  World& world = GetWorld();
  Camera* cam = Camera::Main(world);
  if (!cam || !clickedPiece) return;
  const Ray ray = cam->ScreenPointToRay(Pointer::Of(world).Position());
  const Vec3 p = ray.origin + ray.direction.Normalized() * rayDistance;
  clickedPiece->GetTransform().SetPosition({p.x - offset.x, p.y - offset.y, zPos});
}

void MovePieces::ReleasePiece() {
  if (!isSelected) return;
  if (clickedPiece) {
    Transform& t = clickedPiece->GetTransform();
    const Vec3 p = t.Position();
    t.SetPosition({p.x, p.y, zPos});
  }
  // The passes may regroup pieces; walk a copy so the list stays as it was at the pick.
  const std::vector<Ref<SceneObject>> moved = movedPieces;
  if (!moved.empty()) ++drops;
  for (const Ref<SceneObject>& piece : moved) {
    if (!piece) continue;
    if (!piece->CompareTag(kTagPlacedPiece)) SetShadowVisible(*piece, true);
    const auto cell = PieceCellFromName(piece->Name());
    if (cell && attachPieces) attachPieces->ReadjustPieces(cell->column, cell->row);
  }
  if (clickedPiece && clickedPiece->Name() == kGroupName) {
    for (Transform* child : clickedPiece->GetTransform().Children()) {
      const Vec3 p = child->Position();
      child->SetPosition({p.x, p.y, zPos});
    }
  }
  // The passes may have joined the dropped piece to a group, or placed it.
  if (!moved.empty() && moved.front() && moved.front()->CompareTag(kTagLoosePiece)) {
    Transform* parent = moved.front()->GetTransform().Parent();
    SceneObject& unit = parent && parent->Object().Name() == kGroupName ? parent->Object() : *moved.front();
    // No loose piece is ever hidden wholly under another.
    if (attachPieces) NudgeDropped(attachPieces->Object(), unit);
    BringBackInside(unit);
  }
  clickedPiece = nullptr;
  if (lifted) SetLifted(false);
  movedPieces.clear();
  isSelected = false;
  // The step ends where the glide back inside ends.
  if (auto* history = Object().GetComponent<TableHistory>()) history->EndStep(returning.empty() ? 0 : returnsEnd);
}

bool MovePieces::InterfaceTakesPress(const std::vector<UiHit>& hits) {
  for (const UiHit& hit : hits) {
    if (hit.button || hit.scroll) return true;
    for (const Graphic* g : hit.object->GetComponents<Graphic>()) {
      if (g->Enabled() && g->raycastTarget && g->color.a > 0) return true;
    }
  }
  return false;
}

void MovePieces::BringBackInside(SceneObject& dropped) {
  if (!freeTable) return;
  const std::optional<Rect> box = DrawnRect(dropped);
  if (!box) return;
  const Rect area = freeTable();
  if (area.width <= 0 || area.height <= 0) return;
  const Vec2 shift = ShiftInside(*box, area);
  if (shift.x == 0 && shift.y == 0) return;
  const Vec3 p = dropped.GetTransform().Position();
  const Vec3 target{p.x + shift.x, p.y + shift.y, p.z};
  returning.emplace_back(&dropped, target);
  returnsEnd = GetWorld().GetTime().time + 0.5f / kReturnSpeed + 0.1f;
  StartRoutine(GlideTo(GetWorld(), &dropped, target, kReturnSpeed));
}

void MovePieces::FinishReturns() {
  if (returning.empty()) return;
  if (GetWorld().GetTime().time >= returnsEnd) {  // settled; a later move of theirs stays
    returning.clear();
    return;
  }
  StopAllRoutines();
  for (auto& [piece, target] : returning) {
    if (piece) piece->GetTransform().SetPosition(target);
  }
  returning.clear();
}

void MovePieces::Describe(Inspector& in) {
  in.Field("isSelected", isSelected);
  in.Field("rayDistance", rayDistance);
  in.Field("clickedPiece", clickedPiece);
  in.Field("movedPieces", movedPieces);
  in.Field("attachPieces", attachPieces);
  in.Field("zPos", zPos);
  in.Field("isPuzzlePlaying", isPuzzlePlaying);
  in.Field("drops", drops);
  in.Field("offset", offset);
  in.ReadOnly("lifted", lifted);
}

}  // namespace jig
