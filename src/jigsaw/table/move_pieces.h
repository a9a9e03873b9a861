// MovePieces: the player's hand on the classic jigsaw, on the object "Controller". While
// isPuzzlePlaying, each frame a press picks the loose piece (or its group) under the pointer by a 3D
// ray cast, a hold drags it at depth zPos, and a release drops it and runs the attachment pass of
// AttachPieces once for every moved piece. A drop outside the free table glides back inside it. The
// mode that owns the table (its TableHost) sets attachPieces and isPuzzlePlaying; the scene sets
// freeTable.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_3d.h"
#include "engine/ui/ui_event_system.h"

namespace jig {

class AttachPieces;
class SceneObject;

class MovePieces final : public Component {
  JIG_COMPONENT(MovePieces)

 public:
  bool isSelected = false;
  float rayDistance = 0;
  Ref<SceneObject> clickedPiece;
  std::vector<Ref<SceneObject>> movedPieces;
  Ref<AttachPieces> attachPieces;
  float zPos = -0.001f;
  bool isPuzzlePlaying = false;
  // Pieces or groups let go since the mode last cleared it: the moves of a puzzle.
  int drops = 0;
  Vec3 offset;
  // Big tables pick through an index of their own (own-photo puzzles); unset: Physics3D's ray cast.
  std::function<std::optional<RaycastHit>(const Ray&)> pick;
  // The world rectangle the player can reach now (unset: anywhere).
  std::function<Rect()> freeTable;

  void OnUpdate() override;
  void Describe(Inspector& in) override;

  void PositionClick();
  void PieceMovement();
  void ReleasePiece();

  // Play without dragging (a tap or a key): a lifted piece or group stays where it is, away from the
  // pointer, until it is moved and put down. Lift takes a loose piece and its group as a press would
  // (false when it is not loose); DropLifted puts it down as a release does (attachment, placement,
  // sound, one undo step); PutBackLifted returns it to where it was lifted, no step.
  bool Lift(SceneObject& piece);
  // The lifted piece or group; null when none.
  SceneObject* Lifted() const { return lifted ? clickedPiece.Get() : nullptr; }
  // Moves the lifted piece or group's origin to a world point (its depth stays).
  void MoveLiftedTo(Vec2 world);
  void DropLifted();
  void PutBackLifted();

  // Whether a press at this screen point goes to the interface: a control, or something drawn that
  // shows; a transparent strip lets it through to the table.
  static bool InterfaceTakesPress(const std::vector<UiHit>& hits);

 private:
  // Takes up `piece` (or its group) with the hand's hold `grab` on it (a world point, the ray's length).
  void PickUp(SceneObject& piece, Vec3 grab, float distance);
  bool lifted = false;
  Vec3 liftedFrom;
  // Glides the dropped piece or group back inside the free table when any of it lies outside.
  void BringBackInside(SceneObject& dropped);
  // Ends the glides still under way at their ends, so a new pick starts from where they settle.
  void FinishReturns();
  static constexpr float kReturnSpeed = 4;
  std::vector<std::pair<Ref<SceneObject>, Vec3>> returning;
  float returnsEnd = 0;
};

}  // namespace jig
