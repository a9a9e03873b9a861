/*
 * Turns a tap into a new language choice and repaints the label that shows it. OnStart connects
 * the button to Next, which works out the following choice and hands it to Translations together
 * with the store; ShowChoice then reads the choice back and writes the label. The component keeps
 * no copy of the choice: an empty optional in Translations stands for the device's language.
 */
#include "engine/ui/language_choice.h"

#include <algorithm>
#include <vector>

#include "engine/core/inspector.h"
#include "engine/core/world.h"
#include "engine/run/engine_context.h"
#include "engine/run/translations.h"
#include "engine/ui/button.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/text.h"

namespace jig {

void LanguageChoice::Describe(Inspector& in) {
  in.Field("button", button);
  in.Field("valueText", valueText);
}

void LanguageChoice::OnStart() {
  // The listener tests its Ref before the call, so a tap after this component is gone does
  // nothing.
  if (button) button->onClick.AddListener([self = Ref<LanguageChoice>(this)] {
      if (self) self->Next();
    });
  ShowChoice();
}

void LanguageChoice::Next() {
  Translations& translations = Translations::Of(GetWorld());
  const std::vector<Language> languages = translations.Table().Languages();
  const std::optional<Language> choice = translations.Choice();
  std::optional<Language> next;
  if (!languages.empty()) {
    const auto at = choice ? std::find(languages.begin(), languages.end(), *choice) : languages.end();
    // With languages A, B, C: no choice gives A, A gives B, and C leaves `next` empty. A choice
    // the table does not list starts again at A.
    if (!choice || at == languages.end()) {
      next = languages.front();
    } else if (at + 1 != languages.end()) {
      next = *(at + 1);
    }  // past the last language: back to the device's
  }
  translations.ChooseAndKeep(next, EngineContext::Of(GetWorld()).store);
  ShowChoice();
}

void LanguageChoice::ShowChoice() {
  if (!valueText) return;
  const Translations& translations = Translations::Of(GetWorld());
  if (const std::optional<Language> choice = translations.Choice()) {
    // Each language by its own name, whatever the language shown around it.
    const LanguageTable& table = translations.Table();
    const std::string* own = table.Find("languageOwnName", table.ColumnOf(*choice));
    valueText->text = own ? *own : LanguageName(*choice);
    // An enabled LocalizedText would write its own key over this name at the next language change.
    if (auto* localized = valueText->Object().GetComponent<LocalizedText>()) localized->SetEnabled(false);
  } else {
    // Localize must come first: it adds the LocalizedText if there is none, so the lookup below
    // finds one.
    Localize(valueText.Get(), "deviceLanguage");
    valueText->Object().GetComponent<LocalizedText>()->SetEnabled(true);
  }
}

}  // namespace jig
