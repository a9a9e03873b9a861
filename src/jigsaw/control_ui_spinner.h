// LoadingSpinner: the loading animation of a pack-load button (the play button and every
// "more pictures" button). It sits on the button's first child, whose first child is the label and
// second child the spinning image: enabled, it hides the label, shows the image and turns it;
// ControlUI enables it when a pack starts loading and disables it when the button is restored.
#pragma once
#include "engine/core/component.h"

namespace jig {

class LoadingSpinner final : public Component {
  JIG_COMPONENT(LoadingSpinner)

 public:
  void Describe(Inspector& in) override;
  void OnEnable() override;
  void OnUpdate() override;

  float degreesPerSecond = -360;
};

}  // namespace jig
