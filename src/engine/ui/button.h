// Button: a tappable interface object. onClick listeners run when the pointer is pressed and released
// over the same button while it is interactable (UiEventSystem decides; a drag that turns into
// scrolling cancels the tap). Listeners are added with AddListener and all removed with
// RemoveAllListeners; Clone copies them with the button, like listeners bound in the scene.
// Pressed feedback: a colour tint of targetGraphic (default: the graphic on the same object) or a scale.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_component.h"

namespace jig {

class ButtonClickedEvent {
 public:
  void AddListener(std::function<void()> listener);
  void RemoveAllListeners();
  // Runs every listener in the order added; listeners added or removed meanwhile count from the next call.
  void Invoke();
  int ListenerCount() const { return static_cast<int>(listeners.size()); }

 private:
  std::vector<std::function<void()>> listeners;
};

enum class ButtonTransition { None, ColorTint, Scale };
const char* EnumName(ButtonTransition transition);

class Button final : public UiComponent {
  JIG_COMPONENT(Button)

 public:
  Button() = default;
  Button(const Button& other);
  UiKind Kind() const override { return UiKind::Button; }
  void Describe(Inspector& in) override;
  void OnLateUpdate() override;
  void OnDisable() override;

  bool interactable = true;
  ButtonClickedEvent onClick;
  Ref<Graphic> targetGraphic;  // null: the first graphic on the button's own object
  ButtonTransition transition = ButtonTransition::ColorTint;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 0.95f;
  // Esc presses it (UiFocus): the close button of a pop-up, the back button of a screen.
  bool cancels = false;

  // Interactable, active and not switched off by a CanvasGroup above it.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed; }
  // The pressed look on or off (the event system calls this while the pointer holds the button).
  void SetPressed(bool value);
  // Raises onClick as a tap would, if the button is interactable; true when it did.
  bool Click();

 private:
  void ApplyLook();
  bool pressed = false;
};

}  // namespace jig
