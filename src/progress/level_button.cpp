/*
 * Turns a locked level button into an open one. An unset reference is skipped, and a repeated call
 * redraws the look from its arguments; nothing here locks a button again.
 */
#include "progress/level_button.h"

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "progress/medal_look.h"

namespace jig {

void LevelButton::Describe(Inspector& in) {
  in.Field("lockIcon", lockIcon);
  in.Field("numberText", numberText);
  in.Field("stars", stars);
  in.Field("starFilled", starFilled);
  in.Field("starEmpty", starEmpty);
  in.Field("medals", medals);
  in.ReadOnly("open", open);
}

void LevelButton::ShowOpen(int level, int record, int bestMedals) {
  open = true;
  if (lockIcon) lockIcon->SetActive(false);
  if (numberText) {
    numberText->text = std::to_string(level + 1);
    numberText->Object().SetActive(true);
  }
  for (size_t i = 0; i < stars.size(); ++i) {
    Image* star = stars[i];
    if (!star) continue;
    star->sprite = static_cast<int>(i) < record ? starFilled : starEmpty;
    star->Object().SetActive(true);
  }
  for (size_t i = 0; i < medals.size(); ++i) {
    Image* medal = medals[i];
    if (!medal) continue;
    // Without a rating the medals are hidden, not drawn as unearned; with a best of 2, medals 0
    // and 1 pass true below and medal 2 false.
    medal->Object().SetActive(bestMedals > 0);
    ShowMedal(*medal, static_cast<int>(i) < bestMedals);
  }
}

}  // namespace jig
