// BackAction: what Esc does on a screen that shows no button marked `cancels` within reach, as the
// game in play, whose way out sits in a closed drawer (it opens the leave question). It counts while
// its object is active; when several are, the one found last in the scene wins.
//   panel->AddComponent<BackAction>()->run = [&ui] { ui.VerifyButton("Menu"); };
#pragma once
#include <functional>

#include "engine/core/component.h"

namespace jig {

class BackAction final : public Component {
  JIG_COMPONENT(BackAction)

 public:
  std::function<void()> run;

  void Describe(Inspector& in) override { in.ReadOnly("set", static_cast<bool>(run)); }
};

}  // namespace jig
