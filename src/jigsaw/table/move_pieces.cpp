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
#include "jigsaw/table/attach_pieces.h"
#include "jigsaw/table/jigsaw_names.h"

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
  if (isSelected) PieceMovement();
  if (pointer.ReleasedThisFrame()) ReleasePiece();
}

void MovePieces::PositionClick() {
  World& world = GetWorld();
  Camera* cam = Camera::Main(world);
  if (!cam) return;
  const Vec2 screen = Pointer::Of(world).PressPosition();
  // A press on a button or an open panel is meant for the interface, not for the piece under it.
  if (UiEventSystem::Of(world).IsPointerOverUi(screen)) return;
  const Ray ray = cam->ScreenPointToRay(screen);
  const auto hit = pick ? pick(ray) : Physics3D::Of(world).Raycast(ray);
  if (!hit || !hit->collider->Object().CompareTag(kTagLoosePiece)) return;

  zPos -= 0.01f;
  SceneObject& piece = hit->collider->Object();
  Transform& pieceT = piece.GetTransform();
  const Vec3 piecePos = pieceT.Position();
  rayDistance = hit->distance;
  clickedPiece = &piece;
  offset = {hit->point.x - piecePos.x, hit->point.y - piecePos.y, 0};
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
  clickedPiece = nullptr;
  movedPieces.clear();
  isSelected = false;
}

void MovePieces::Describe(Inspector& in) {
  in.Field("isSelected", isSelected);
  in.Field("rayDistance", rayDistance);
  in.Field("clickedPiece", clickedPiece);
  in.Field("movedPieces", movedPieces);
  in.Field("attachPieces", attachPieces);
  in.Field("zPos", zPos);
  in.Field("isPuzzlePlaying", isPuzzlePlaying);
  in.Field("offset", offset);
}

}  // namespace jig
