// LevelPanel: the difficulty panel of the main menu, shared by every level. OnOpen(level) prepares
// its buttons for one level: with d the level's record (0 = never completed), button i is open when
// i <= d (activeSprite, its first child shown, a tap sets CurrentLevelDifficulty = i + 1 and loads
// the level scene) and locked otherwise (inactiveSprite, first child hidden, no handler). Every
// opening first drops the handlers of the last one, so a button never holds more than one.
#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/sprite.h"

namespace jig {

class Button;
class Text;

class LevelPanel final : public Component {
  JIG_COMPONENT(LevelPanel)

 public:
  static constexpr const char* kTitleKey = "levelTitle";  // "LEVEL {0}"

  void Describe(Inspector& in) override;
  void OnStart() override;
  void OnEnable() override;

  void OnOpen(int level);
  // Hides the panel (its close control and the shade around it).
  void Close();
  // The level the panel was last opened for; -1 before the first opening.
  int OpenLevel() const { return openLevel; }

  std::vector<Ref<Button>> playBtns;  // button i selects difficulty i + 1
  SpritePtr inactiveSprite;
  SpritePtr activeSprite;
  // Optional: the close control, a title that names the level the buttons start (the current
  // level, which the level scene always plays), and the window that pops in on showing.
  Ref<Button> closeBtn;
  Ref<Text> titleText;
  Ref<SceneObject> window;
  static constexpr float kPopSeconds = 0.18f;
  static constexpr float kPopFromScale = 0.85f;

 private:
  int openLevel = -1;
};

}  // namespace jig
