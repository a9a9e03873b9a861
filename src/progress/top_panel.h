// TopPanel: the level scene's top bar (coin label, options and help buttons). It only holds the
// references the scene gives it, so other parts of the level can reach the bar's pieces; what its
// buttons do is wired by the level scene's builder (the options button opens the options panel,
// the help button asks for a hint).
#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace jig {

class Text;
class Button;

class TopPanel final : public Component {
  JIG_COMPONENT(TopPanel)

 public:
  void Describe(Inspector& in) override;

  Ref<Text> crystalsCount;  // a coin label of the bar; no component writes it
  Ref<Button> optionsBtn;
  Ref<Button> helpBtn;
};

}  // namespace jig
