/*
 * Opens the buttons of the levels the player has reached, once, when the list starts. Child
 * position is the level number throughout: it selects the record, the medal result and the level
 * passed to the panel. Later record changes do not alter this list until OnStart runs on a new
 * one.
 */
#include "progress/levels_manager.h"

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "progress/level_button.h"
#include "progress/level_medals.h"
#include "progress/level_panel.h"
#include "progress/user_data.h"

namespace jig {

void LevelsManager::Describe(Inspector& in) {
  in.Field("panel", panel);
  in.Field("activeSprite", activeSprite);
}

void LevelsManager::OnStart() {
  const int current = UserData::CurrentLevel();
  Transform& list = GetTransform();
  // With 30 children and current level 2, children 0, 1 and 2 are opened; a shorter list ends the
  // loop early.
  for (int i = 0; i < list.ChildCount() && i <= current; ++i) {
    SceneObject& child = list.Child(i)->Object();
    if (auto* image = child.GetComponent<Image>()) image->sprite = activeSprite;
    if (auto* look = child.GetComponent<LevelButton>()) look->ShowOpen(i, UserData::GetLevelInfo(i), LevelMedals::BestOfLevel(i));
    if (auto* button = child.GetComponent<Button>()) {
      Ref<LevelPanel> target = panel;
      button->onClick.AddListener([target, i] {
        if (!target) return;
        target->Object().SetActive(true);
        target->OnOpen(i);
      });
    }
  }
}

}  // namespace jig
