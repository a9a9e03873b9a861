/*
 * Keeps a button's state, click listeners and pressed look. Click passes through IsInteractable
 * before onClick runs, while SetPressed changes the look without that check. ApplyLook derives the
 * tint and scale from the current fields, and runs on a press change, on disabling and in each
 * late update, so a field changed directly shows up without a further call.
 */
#include "engine/ui/button.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_rect.h"

namespace jig {

void ButtonClickedEvent::AddListener(std::function<void()> listener) {
  if (listener) listeners.push_back(std::move(listener));
}

void ButtonClickedEvent::RemoveAllListeners() { listeners.clear(); }

void ButtonClickedEvent::Invoke() {
  // A copy: a listener may rebind the button (remove all, add another) while we are calling.
  const std::vector<std::function<void()>> current = listeners;
  for (const auto& listener : current) listener();
}

const char* EnumName(ButtonTransition t) {
  switch (t) {
    case ButtonTransition::None:
      return "None";
    case ButtonTransition::ColorTint:
      return "ColorTint";
    case ButtonTransition::Scale:
      return "Scale";
  }
  return "None";
}

// `pressed` is left out, so a copy made while the original is held down starts released. Copied
// listeners keep whatever they captured, which may still refer to the original's surroundings.
Button::Button(const Button& other)
    : UiComponent(other),
      interactable(other.interactable),
      onClick(other.onClick),
      targetGraphic(other.targetGraphic),
      transition(other.transition),
      normalColor(other.normalColor),
      pressedColor(other.pressedColor),
      disabledColor(other.disabledColor),
      pressedScale(other.pressedScale),
      cancels(other.cancels) {}

void Button::Describe(Inspector& in) {
  in.Field("interactable", interactable);
  in.Field("targetGraphic", targetGraphic);
  in.Field("transition", transition);
  in.Field("normalColor", normalColor);
  in.Field("pressedColor", pressedColor);
  in.Field("disabledColor", disabledColor);
  in.Field("pressedScale", pressedScale);
  in.Field("cancels", cancels);
  in.ReadOnly("onClickListeners", onClick.ListenerCount());
  in.ReadOnly("pressed", pressed);
}

bool Button::IsInteractable() const {
  if (!interactable || !IsActiveAndEnabled()) return false;
  // The walk starts at the button's own object and goes outwards. A group with ignoreParentGroups
  // ends it, but its own `interactable` is tested first: an interactable group with that flag
  // keeps its buttons usable inside a switched-off panel.
  for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
    const CanvasGroup* group = t->Object().GetComponent<CanvasGroup>();
    if (!group || !group->IsActiveAndEnabled()) continue;
    if (!group->interactable) return false;
    if (group->ignoreParentGroups) break;
  }
  return true;
}

void Button::SetPressed(bool value) {
  pressed = value;
  ApplyLook();
}

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::OnLateUpdate() { ApplyLook(); }

void Button::OnDisable() {
  // A switched-off button drops its pressed look, so it does not come back half pressed.
  pressed = false;
  ApplyLook();
}

void Button::ApplyLook() {
  Graphic* g = targetGraphic.Get();
  if (!g) g = Object().GetComponent<Graphic>();
  UiRect* rect = Object().GetComponent<UiRect>();
  // Group state is not consulted here, so a button blocked by a CanvasGroup keeps its normal
  // colour.
  const bool enabledLook = interactable && Enabled();
  if (g) {
    Color tint = Color::White();
    if (transition == ButtonTransition::ColorTint) {
      tint = !enabledLook ? disabledColor : pressed ? pressedColor : normalColor;
    }
    // Written even when the transition is not ColorTint, so that changing the transition clears an
    // earlier tint back to white. The scale below returns to 1 in the same way.
    g->tint = tint;
  }
  if (rect) rect->feedbackScale = transition == ButtonTransition::Scale && pressed && enabledLook ? pressedScale : 1.0f;
}

}  // namespace jig
