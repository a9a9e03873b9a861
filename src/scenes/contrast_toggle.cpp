/*
 * Switches the high-contrast choice of the world from a button and shows it as a tick. The
 * component keeps no copy of the choice: Flip and ShowState both ask the world, so the tick
 * follows whatever is set there. MakeContrastToggle builds the button and lends its icon to the
 * component as the tick.
 */
#include "scenes/contrast_toggle.h"

#include "engine/audio/audio_source.h"
#include "engine/core/inspector.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "scenes/ui_kit.h"
#include "shared/high_contrast_marks.h"

namespace jig {

void ContrastToggle::OnStart() {
  ShowState();
  if (!button) return;
  Ref<ContrastToggle> self = this;
  button->onClick.AddListener([self] {
    if (self) self->Flip();
  });
}

// The choice may have changed elsewhere while this object was hidden, so the tick is read afresh.
void ContrastToggle::OnEnable() { ShowState(); }

void ContrastToggle::Flip() {
  if (clickSound) clickSound->Play();
  SetHighContrastMarks(GetWorld(), !HighContrastMarks(GetWorld()));
  ShowState();
}

void ContrastToggle::ShowState() {
  if (tick) tick->SetActive(HighContrastMarks(GetWorld()));
}

void ContrastToggle::Describe(Inspector& in) {
  in.Field("button", button);
  in.Field("tick", tick);
  in.Field("clickSound", clickSound);
  in.ReadOnly("on", HighContrastMarks(GetWorld()));
}

SceneObject* MakeContrastToggle(World& world, SceneObject* parent, std::string name, Vec2 position, Vec2 size,
                                Color color, Vec2 anchor, TickBoxAt at) {
  SceneObject* o = LocalizeButton(
      MakeButton(world, parent, std::move(name), position, size, color, "HIGH-CONTRAST MARKS", 40, "checkmark", anchor),
      "highContrastMarks");
  Transform* icon = o->GetTransform().Find("Icon");
  UiRect* iconRect = icon ? icon->Object().GetComponent<UiRect>() : nullptr;
  float side = size.y * 0.55f;
  if (at == TickBoxAt::Above && iconRect) {
    side = size.y * 0.3f;
    // Puts the icon 12 below the button's top edge. For a height of 130, side is 39 and y is 45.5
    // - 12 = 33.5, so the icon's top is at 53 of 65.
    iconRect->anchoredPosition = {0, (size.y - side) * 0.5f - 12};
    iconRect->sizeDelta = {side, side};
    if (Transform* label = o->GetTransform().Find("Label")) {
      auto* rect = label->Object().GetComponent<UiRect>();
      rect->SetOffsetMin({16, 10});
      // The label ends 6 below the icon: at side 39 its top is 57 down, and the icon takes 12 + 39
      // = 51.
      rect->SetOffsetMax({-16, -(side + 18)});
    }
  }
  // The box around the tick is there whether the tick is or not.
  MakeTickBox(world, o, "Box", iconRect ? iconRect->anchoredPosition : Vec2{}, side);
  auto* toggle = o->AddComponent<ContrastToggle>();
  toggle->button = o->GetComponent<Button>();
  // Only the icon's object is switched on and off; the box is an object of its own and stays.
  if (icon) toggle->tick = &icon->Object();
  return o;
}

}  // namespace jig
