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

  // Whether a press at this screen point goes to the interface: a control, or something drawn that
  // shows; a transparent strip lets it through to the table.
  static bool InterfaceTakesPress(const std::vector<UiHit>& hits);

 private:
  // Glides the dropped piece or group back inside the free table when any of it lies outside.
  void BringBackInside(SceneObject& dropped);
  // Ends the glides still under way at their ends, so a new pick starts from where they settle.
  void FinishReturns();
  static constexpr float kReturnSpeed = 4;
  std::vector<std::pair<Ref<SceneObject>, Vec3>> returning;
  float returnsEnd = 0;
};

}  // namespace jig
