// LevelsManager: the main menu's level list. Its object's children are the level buttons, child i
// for level i. On its first frame it opens every level up to and including the current one (the
// first level without a completion record): such a button takes `activeSprite`, shows its number
// and record (its LevelButton, when it has one) and, when tapped, shows the difficulty `panel` and
// opens it for that level. Buttons above the current level keep their locked look and do nothing.
#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/sprite.h"

namespace jig {

class LevelPanel;

class LevelsManager final : public Component {
  JIG_COMPONENT(LevelsManager)

 public:
  void Describe(Inspector& in) override;
  void OnStart() override;

  Ref<LevelPanel> panel;
  SpritePtr activeSprite;
};

}  // namespace jig
