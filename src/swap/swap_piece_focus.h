// SwapPieceFocus: the swap puzzle's pieces for keyboard play, on the "InputManager" object. It offers
// UiFocus every piece not yet placed (not under the interface); Enter chooses the focused piece for
// InputManager::SelectOrSwap (the first is selected, the second swapped with it); Esc puts a
// selected piece back down. The arrow keys move the focus from piece to piece.
#pragma once
#include "engine/core/component.h"
#include "engine/ui/focus_source.h"

namespace jig {

class InputManager;
class PuzzlesGroup;
class PuzzleSinglePiece;

class SwapPieceFocus final : public Component, public FocusSource {
  JIG_COMPONENT(SwapPieceFocus)

 public:
  Ref<InputManager> input;  // unset: the InputManager on the same object
  Ref<PuzzlesGroup> group;  // the puzzle's pieces (set by the scene)

  void OnEnable() override;
  void OnDisable() override;
  void Describe(Inspector& in) override;

  void CollectFocusItems(std::vector<FocusItem>& out) override;
  std::optional<Rect> FocusRectOf(SceneObject& object) override;
  void Activate(SceneObject& object) override;
  bool Cancel() override;

 private:
  InputManager* Hand() const;
  std::optional<Rect> ReachableRect(const PuzzleSinglePiece& piece) const;
};

}  // namespace jig
