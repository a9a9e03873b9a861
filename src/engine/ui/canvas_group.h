// CanvasGroup: fades and switches off a whole panel at once. Its alpha multiplies the colour of every
// graphic below it; interactable = false makes the buttons below ignore taps; blocksRaycasts = false
// lets taps pass through the panel as if it were not there. Groups nest (alphas multiply).
#pragma once
#include "engine/ui/ui_component.h"

namespace jig {

class CanvasGroup final : public UiComponent {
  JIG_COMPONENT(CanvasGroup)

 public:
  CanvasGroup() = default;
  UiKind Kind() const override { return UiKind::Group; }
  void Describe(Inspector& in) override {
    in.Field("alpha", alpha);
    in.Field("interactable", interactable);
    in.Field("blocksRaycasts", blocksRaycasts);
    in.Field("ignoreParentGroups", ignoreParentGroups);
  }

  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

}  // namespace jig
