// FrameBtn: one frame of the shop as a button. The shop sets its frame picture, its Index (the
// frame's position in the "Frames" folder and its store index) and its two states: Locked shows the
// lock, Chosen shows the outline and records the choice (FrameInfo 2 and FrameSelected, or 1 when it
// is no longer chosen). A tap raises GlobalGameEvents::FrameBtnTouched with the button itself; the
// shop decides what the tap means.
#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace jig {

class Button;
class Image;
class SceneObject;

class FrameBtn final : public Component {
  JIG_COMPONENT(FrameBtn)

 public:
  void Describe(Inspector& in) override;
  void OnStart() override;

  bool Locked() const { return locked; }
  // Shows lockIcon exactly while locked.
  void SetLocked(bool value);
  bool Chosen() const { return chosen; }
  // Shows outline exactly while chosen; an owned frame also records the choice in the store
  // (2 chosen, 1 owned), and a chosen one becomes FrameSelected.
  void SetChosen(bool value);

  int Index = 0;
  Ref<Image> frameIcon;
  Ref<SceneObject> outline;
  Ref<SceneObject> lockIcon;

 private:
  bool locked = false;
  bool chosen = false;
  Ref<Button> buttonComponent;
};

}  // namespace jig
