// UIManager: the main menu's header. On its first frame it shows the stars earned ("{0}/90", the sum
// of the 30 completion records) and the current level on the play button ("LEVEL {0}"), sets the
// difficulty back to 1 and binds the play button to load the level scene, so the play button always
// starts the current level at difficulty 1. It also shows the coin balance and applies the
// remembered sound setting, since the menu is where every run begins.
#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace jig {

class Text;
class Button;

class UIManager final : public Component {
  JIG_COMPONENT(UIManager)

 public:
  void Describe(Inspector& in) override;
  void OnStart() override;

  Ref<Text> levelsStarsCount;
  Ref<Text> playBtnText;
  Ref<Button> platBtn;
  Ref<Text> coinsText;  // optional: the coin balance
};

}  // namespace jig
