#include "progress/level_panel.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/run/tween_helpers.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/text.h"
#include "progress/text_format.h"
#include "progress/user_data.h"
#include "shared/scene_numbers.h"

namespace jig {
void LevelPanel::Describe(Inspector& in) {
  in.Field("playBtns", playBtns);
  in.Field("inactiveSprite", inactiveSprite);
  in.Field("activeSprite", activeSprite);
  in.Field("closeBtn", closeBtn);
  in.Field("titleText", titleText);
  in.Field("window", window);
  in.ReadOnly("openLevel", openLevel);
}

void LevelPanel::OnStart() {
  if (closeBtn) {
    Ref<LevelPanel> self = this;
    closeBtn->onClick.AddListener([self] {
      if (self) self->Close();
    });
  }
}

void LevelPanel::OnEnable() {
  if (!window) return;
  window->GetTransform().SetLocalScale({kPopFromScale, kPopFromScale, 1});
  ScaleTo(*window, Vec3{1, 1, 1}, kPopSeconds);
}

void LevelPanel::Close() { Object().SetActive(false); }

void LevelPanel::OnOpen(int level) {
  openLevel = level;
  const int record = UserData::GetLevelInfo(level);
  // The level scene always plays the current level, whichever level's panel this is: the title
  // names that one, never a level the buttons would not start.
  Localize(titleText, kTitleKey, {std::to_string(UserData::CurrentLevel() + 1)});
  World* world = &GetWorld();
  for (size_t index = 0; index < playBtns.size(); ++index) {
    Button* button = playBtns[index];
    if (!button) continue;
    const int i = static_cast<int>(index);
    button->onClick.RemoveAllListeners();
    const bool open = i <= record;
    if (auto* image = button->Object().GetComponent<Image>()) image->sprite = open ? activeSprite : inactiveSprite;
    Transform& face = button->GetTransform();
    if (face.ChildCount() > 0) face.Child(0)->Object().SetActive(open);
    // A second child, when the scene gives one, is the locked face (a lock): the other way round.
    if (face.ChildCount() > 1) face.Child(1)->Object().SetActive(!open);
    if (open) {
      button->onClick.AddListener([world, i] {
        UserData::CurrentLevelDifficulty = i + 1;
        world->LoadScene(kLevelScene);
      });
    }
  }
}

}  // namespace jig
