#include "progress/frame_btn.h"

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "progress/user_data.h"
#include "shared/global_game_events.h"

namespace jig {

void FrameBtn::Describe(Inspector& in) {
  in.Field("Index", Index);
  in.Field("frameIcon", frameIcon);
  in.Field("outline", outline);
  in.Field("lockIcon", lockIcon);
  in.Field("locked", locked);
  in.Field("chosen", chosen);
  in.Field("buttonComponent", buttonComponent);
}

void FrameBtn::OnStart() {
  buttonComponent = Object().GetComponent<Button>();
  if (!buttonComponent) return;
  // By handle: a copy of this button made later would carry the listener along.
  buttonComponent->onClick.AddListener([self = Ref<FrameBtn>(this)] {
    if (self && GlobalGameEvents::FrameBtnTouched.HasListeners()) GlobalGameEvents::FrameBtnTouched.Raise(self);
  });
}

void FrameBtn::SetLocked(bool value) {
  locked = value;
  if (lockIcon) lockIcon->SetActive(value);
}

void FrameBtn::SetChosen(bool value) {
  chosen = value;
  if (outline) outline->SetActive(value);
  // A locked frame is not owned: choosing or unchoosing it must not make it owned in the store.
  if (!locked) UserData::SetFrameInfo(Index, value);
  if (value) UserData::FrameSelected = Index;
}

}  // namespace jig
