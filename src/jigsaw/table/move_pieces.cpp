#include "jigsaw/table/move_pieces.h"

#include <charconv>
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
#include "jigsaw/table/free_table.h"
#include "jigsaw/table/glide.h"
#include "jigsaw/table/jigsaw_names.h"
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
  if (!isPuzzlePlaying) return;
  const Pointer& pointer = Pointer::Of(GetWorld());
  if (pointer.PressedThisFrame()) PositionClick();
  if (lifted) return;  // it waits for its key or tap, wherever the pointer goes
  if (isSelected) PieceMovement();
  if (pointer.ReleasedThisFrame()) ReleasePiece();
}

void MovePieces::PositionClick() {
  World& world = GetWorld();
  Camera* cam = Camera::Main(world);
  if (!cam) return;
  const Vec2 screen = Pointer::Of(world).PressPosition();
  // A press on a button or an open panel is meant for the interface, not for the piece under it.
  if (InterfaceTakesPress(UiEventSystem::Of(world).RaycastAll(screen))) return;
  FinishReturns();
  const Ray ray = cam->ScreenPointToRay(screen);
  const auto hit = pick ? pick(ray) : Physics3D::Of(world).Raycast(ray);
  if (!hit || !hit->collider->Object().CompareTag(kTagLoosePiece)) return;
  // A hold whose release never came: that piece is dropped first, with its attachment pass and its
  // shadow, before the new pick.
  if (isSelected) {
    ReleasePiece();
    FinishReturns();
  }
  PickUp(hit->collider->Object(), hit->point, hit->distance);
}

bool MovePieces::Lift(SceneObject& piece) {
  if (!isPuzzlePlaying || !piece.CompareTag(kTagLoosePiece)) return false;
  FinishReturns();
  if (isSelected) {
    ReleasePiece();
    FinishReturns();
  }
  PickUp(piece, piece.GetTransform().Position(), 0);
  lifted = true;
  liftedFrom = clickedPiece ? clickedPiece->GetTransform().Position() : Vec3{};
  MoveLiftedTo({liftedFrom.x, liftedFrom.y});  // up to the pick depth, over the rest of the table
  return true;
}

void MovePieces::MoveLiftedTo(Vec2 world) {
  SceneObject* held = Lifted();
  if (held) held->GetTransform().SetPosition({world.x, world.y, zPos});
}

void MovePieces::DropLifted() {
  if (!lifted) return;
  lifted = false;
  ReleasePiece();
}

void MovePieces::PutBackLifted() {
  if (!lifted) return;
  MoveLiftedTo({liftedFrom.x, liftedFrom.y});
  DropLifted();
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
  isSelected = true;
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
    BringBackInside(parent && parent->Object().Name() == kGroupName ? parent->Object() : *moved.front());
  }
  clickedPiece = nullptr;
  movedPieces.clear();
  isSelected = false;
  lifted = false;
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
