/*
 * Looks up a key in the current language, fills in the arguments and writes the result into the
 * Text on the same object. Apply does the work and notes the version of the translations it used;
 * OnUpdate applies again only when that version has moved on. The free functions set the fields
 * and then call Apply themselves.
 */
#include "engine/ui/localized_text.h"

#include "engine/core/inspector.h"
#include "engine/core/scene_object.h"
#include "engine/io/language_table.h"
#include "engine/run/translations.h"
#include "engine/ui/text.h"

namespace jig {

void LocalizedText::Describe(Inspector& in) {
  in.Field("key", key);
  in.Field("args", args);
  in.Field("count", count);
}

void LocalizedText::OnUpdate() {
  if (appliedVersion != Translations::Of(GetWorld()).Version()) Apply();
}

void LocalizedText::Apply() {
  const Translations& translations = Translations::Of(GetWorld());
  appliedVersion = translations.Version();
  const std::string shown = count >= 0 ? translations.Get(translations.CountKey(key, count)) : translations.Get(key);
  if (Text* label = Object().GetComponent<Text>()) label->text = FormatText(shown, args);
}

void Localize(Text* label, std::string key, std::initializer_list<std::string> args) {
  if (!label) return;
  LocalizedText* localized = label->Object().GetComponent<LocalizedText>();
  if (!localized) localized = label->Object().AddComponent<LocalizedText>();
  localized->key = std::move(key);
  localized->args.assign(args);
  // Takes a label last filled by LocalizeCount back to the plain key.
  localized->count = -1;
  localized->Apply();
}

void LocalizeCount(Text* label, std::string key, int count) {
  // Localize resets `count` to -1, so the count is set after it and the text applied a second
  // time. A negative count keeps the plain key.
  Localize(label, std::move(key), {std::to_string(count)});
  if (LocalizedText* localized = label ? label->Object().GetComponent<LocalizedText>() : nullptr) {
    localized->count = count;
    localized->Apply();
  }
}

}  // namespace jig
