/*
 * Fills the menu header from UserData once at start and prepares the run values for the play
 * button. The texts are not refreshed afterwards, so a later change to stars or coins shows only
 * when the menu starts again.
 */
#include "progress/ui_manager.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/text.h"
#include "progress/sound_setting.h"
#include "progress/text_format.h"
#include "progress/user_data.h"
#include "shared/scene_numbers.h"

namespace jig {
void UIManager::Describe(Inspector& in) {
  in.Field("levelsStarsCount", levelsStarsCount);
  in.Field("playBtnText", playBtnText);
  in.Field("platBtn", platBtn);
  in.Field("coinsText", coinsText);
}

void UIManager::OnStart() {
  ApplySoundSetting(GetWorld());

  const int stars = UserData::Stars();
  const int current = UserData::CurrentLevel();
  if (levelsStarsCount) levelsStarsCount->text = Format0("{0}/90", stars);
  // Levels count from 0 in the records and from 1 on screen: current level 4 reads as 5.
  Localize(playBtnText, "levelTitle", {std::to_string(current + 1)});
  if (coinsText) coinsText->text = std::to_string(UserData::Money());
  // Picking a difficulty in the level panel later overwrites this value.
  UserData::CurrentLevelDifficulty = 1;

  if (platBtn) {
    World* world = &GetWorld();
    platBtn->onClick.AddListener([world] { world->LoadScene(kLevelScene); });
  }
}

}  // namespace jig
