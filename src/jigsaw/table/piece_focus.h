// PieceFocus: the jigsaw's pieces for keyboard play, on the "Controller" beside MovePieces. It offers
// UiFocus every loose piece in view (not under the interface), only the lifted one and its group while
// one is lifted; Enter lifts the focused piece (with its
// group) or puts the lifted one down; the arrow keys move the lifted piece in steps no longer than the
// snapping distance (Shift: kLargeSteps of them), never past the free table; Esc puts it back where
// it was lifted. The focused
// piece wears the focus mark along its cut (PieceMarks) rather than the ring's rectangle.
#pragma once
#include "engine/core/component.h"
#include "engine/ui/focus_source.h"

namespace jig {

class AttachPieces;
class MovePieces;

class PieceFocus final : public Component, public FocusSource {
  JIG_COMPONENT(PieceFocus)

 public:
  static constexpr float kStepPixels = 24;  // a small step, screen pixels, at most the snapping distance
  static constexpr int kLargeSteps = 6;

  Ref<MovePieces> movePieces;  // unset: the sibling MovePieces

  void OnEnable() override;
  void OnDisable() override;
  void Describe(Inspector& in) override;

  void CollectFocusItems(std::vector<FocusItem>& out) override;
  std::optional<Rect> FocusRectOf(SceneObject& object) override;
  void Activate(SceneObject& object) override;
  bool Steer(Vec2 direction, bool large) override;
  bool Cancel() override;
  // The focused piece shows the focus mark along its own cut.
  bool MarkFocus(SceneObject& object, bool focused) override;

  // One small step in world units now: kStepPixels at the camera's zoom, no longer than the table's
  // snapping distance.
  float StepLength() const;

 private:
  MovePieces* Hand() const;
  AttachPieces* Table() const;
  // The screen rectangle of a loose piece a tap could reach; none when it cannot.
  std::optional<Rect> ReachableRect(SceneObject& piece) const;
};

}  // namespace jig
