// LevelButton: the look of one button of the main menu's level list. A button starts locked (its
// lock shown, number and stars hidden); the level list calls ShowOpen when the level is playable,
// which hides the lock and shows the level's number and its record as filled stars (record 2 fills
// two of three): the stars say which difficulties are won. Beside them, the best medals earned
// against par at any difficulty (none until the level is rated). The tap itself is bound by LevelsManager.
#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/sprite.h"

namespace jig {

class SceneObject;
class Text;
class Image;

class LevelButton final : public Component {
  JIG_COMPONENT(LevelButton)

 public:
  void Describe(Inspector& in) override;

  // `level` is 0-based (level 0 shows "1"); `record` is its completion record, 0..3; `bestMedals`
  // its best rating, 0..3.
  void ShowOpen(int level, int record, int bestMedals = 0);
  bool IsOpen() const { return open; }

  Ref<SceneObject> lockIcon;
  Ref<Text> numberText;
  std::vector<Ref<Image>> stars;
  SpritePtr starFilled;
  SpritePtr starEmpty;
  std::vector<Ref<Image>> medals;

 private:
  bool open = false;
};

}  // namespace jig
