// MovePieces: the player's hand on the classic jigsaw, on the object "Controller". While
// isPuzzlePlaying, each frame a press picks the loose piece (or its group) under the pointer by a 3D
// ray cast, a hold drags it at depth zPos, and a release drops it and runs the attachment pass of
// AttachPieces once for every moved piece. A drop that would hide a loose piece wholly (or be hidden)
// is nudged aside; a drop outside the free table glides back inside it.
// Play without dragging: a press and release without a move (a tap) on a loose piece lifts it (and
// its group): it stays picked, in front and without its shadow, until a tap elsewhere puts it down
// there as a drop would, or a tap on it puts it back (a drag from it takes it in hand; from another
// piece, that one). The keyboard lifts, moves and drops through
// Lift, MoveLiftedTo, DropLifted and PutBackLifted. The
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

  // Picks the loose piece under a press at this screen point; false when there is none.
  bool PositionClick(Vec2 screen);
  void PieceMovement();
  void ReleasePiece();

  // Play without dragging (a tap or a key). The lifted piece or group (its "Group" object; its
  // pieces are movedPieces); null when none.
  SceneObject* Lifted() const { return lifted ? clickedPiece.Get() : nullptr; }
  // Lifts a loose piece (with its group) as a press would, held by its origin; one undo step begins.
  // False when not in play or the piece is not loose (a piece in hand is put down first).
  bool Lift(SceneObject& piece);
  // Moves the lifted piece or group's origin to a world point, in front of the table.
  void MoveLiftedTo(Vec2 world);
  // Puts the lifted piece down where it is now: the drop of a drag (attachment, placement, sound,
  // nudge), as one undo step.
  void DropLifted();
  // Puts the lifted piece back where it was lifted from; no undo step.
  void PutBackLifted();
  // A press and release whose pointer stays within this many screen pixels of the press is a tap.
  static constexpr float kTapSlop = 12;

  // Whether a press at this screen point goes to the interface: a control, or something drawn that
  // shows; a transparent strip lets it through to the table.
  static bool InterfaceTakesPress(const std::vector<UiHit>& hits);

 private:
  // Takes up `piece` (or its group) with the hand's hold `grab` on it (a world point, the ray's
  // length); the pick is raised in front of every other piece.
  void PickUp(SceneObject& piece, Vec3 grab, float distance);
  // A tap while a piece is lifted: on the lifted piece it goes back, elsewhere on the table it is
  // put down with its grab point at the tap.
  void TapWhileLifted(Vec2 screen);
  // A press while a piece is lifted has become a drag: on the lifted piece it takes it in hand, on
  // another the lifted one goes back and the drag takes that one.
  void DragFromLifted();
  // Lifted or not, with the lifted mark shown on movedPieces or taken off them.
  void SetLifted(bool on);
  // Whether `object` is one of the pieces now held or lifted.
  bool Holds(const SceneObject& object) const;
  bool lifted = false;
  Vec3 liftedFrom;  // where clickedPiece lay when picked (PutBackLifted returns it there)
  Vec2 pressAt;
  bool tapping = false;        // the press of this gesture has not moved beyond kTapSlop
  bool pickedByPress = false;  // the press of this gesture picked the piece now held
  bool pressOnUi = false;      // the press of this gesture went to the interface

  // Glides the dropped piece or group back inside the free table when any of it lies outside.
  void BringBackInside(SceneObject& dropped);
  // Ends the glides still under way at their ends, so a new pick starts from where they settle.
  void FinishReturns();
  static constexpr float kReturnSpeed = 4;
  std::vector<std::pair<Ref<SceneObject>, Vec3>> returning;
  float returnsEnd = 0;
};

}  // namespace jig
