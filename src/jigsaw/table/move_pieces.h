// MovePieces: the player's hand on the classic jigsaw, on the object "Controller". While
// isPuzzlePlaying, each frame a press picks the loose piece (or its group) under the pointer by a 3D
// ray cast, a hold drags it at depth zPos, and a release drops it and runs the attachment pass of
// AttachPieces once for every moved piece. The mode that owns the table (its TableHost) sets
// attachPieces and isPuzzlePlaying.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_3d.h"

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
  Vec3 offset;
  // Big tables pick through an index of their own (own-photo puzzles); unset: Physics3D's ray cast.
  std::function<std::optional<RaycastHit>(const Ray&)> pick;

  void OnUpdate() override;
  void Describe(Inspector& in) override;

  void PositionClick();
  void PieceMovement();
  void ReleasePiece();
};

}  // namespace jig
