/*
 * Resolves text keys through two cached column indexes, one for the current language and one for
 * English. The constructor and Choose set the current column from Current(), and Get and CountKey
 * read it, so a change of language has to go through Choose. FormatCount picks a row with
 * CountKey, then Format fetches its text through Get and fills in the number.
 */
#include "engine/run/translations.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/io/key_value_store.h"
#include "engine/run/engine_context.h"

namespace jig {

Translations::Translations(LanguageTable t, Language d) : table(std::move(t)), device(d) {
  english = table.ColumnOf(Language::English);
  // Current() needs table and device, both initialised by now; chosen is still empty, so the
  // device language decides.
  column = table.ColumnOf(Current());
}

Translations& Translations::Fallback() {
  static Translations fallback(LanguageTable::Parse(ReadTable(JIGSWAP_ASSETS_DIR)), Language::English);
  return fallback;
}

Translations& Translations::Of(World& world) {
  const auto* context = world.FindService<EngineContext>();
  return context && context->translations ? *context->translations : Fallback();
}

std::string Translations::ReadTable(const std::string& assetsRoot) {
  std::ifstream in(assetsRoot + "/Text/languages.txt", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Translations::Choose(std::optional<Language> language) {
  if (language == chosen) return;
  chosen = language;
  // Current() reads chosen, so the column has to be recomputed after the assignment.
  column = table.ColumnOf(Current());
  ++version;
}

void Translations::ChooseAndKeep(std::optional<Language> language, KeyValueStore* store) {
  Choose(language);
  if (store) store->SetString(kChoiceKey, language ? LanguageName(*language) : "");
}

void Translations::Restore(const KeyValueStore& store) {
  const std::string name = store.GetString(kChoiceKey, "");
  Choose(name.empty() ? std::nullopt : LanguageFromName(name));
}

Language Translations::Current() const {
  const Language wanted = chosen.value_or(device);
  return table.ColumnOf(wanted) >= 0 ? wanted : Language::English;
}

std::string Translations::Get(std::string_view key) const {
  if (const std::string* text = table.Find(key, column)) return *text;
  if (const std::string* text = table.Find(key, english)) return *text;
  return std::string(key);
}

std::string Translations::Format(std::string_view key, std::initializer_list<std::string> args) const {
  const std::vector<std::string> values(args);
  return FormatText(Get(key), values);
}

std::string Translations::KeyOfEnglish(std::string_view text) const {
  // Scans the keys in the table's order; when two rows share an English text, the first key wins.
  for (const std::string& key : table.Keys()) {
    if (const std::string* cell = table.Find(key, english); cell && *cell == text) return key;
  }
  return {};
}

std::string Translations::CountKey(std::string_view key, int count) const {
  const Language language = Current();
  const int n = count < 0 ? -count : count;
  const bool slavic = language == Language::Russian || language == Language::Ukrainian ||
                      language == Language::Belarusian || language == Language::Polish;
  const char* form = nullptr;
  if (slavic) {
    // In Russian 21 is "one" and 22 "few", while 11 and 12 keep the plain key; in Polish only 1 is
    // "one", so 21 keeps the plain key.
    const bool one = language == Language::Polish ? n == 1 : n % 10 == 1 && n % 100 != 11;
    const bool few = n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14);
    form = one ? "one" : few ? "few" : nullptr;
  } else if (n == 1 || (n == 0 && language == Language::French)) {
    form = "one";
  }
  if (form) {
    std::string variant = std::string(key) + "." + form;
    // Checks the current column alone, without Get's fallback to English: if the cell is absent,
    // the plain key is used rather than an English variant.
    if (table.Find(variant, column)) return variant;
  }
  return std::string(key);
}

std::string Translations::FormatCount(std::string_view key, int count) const {
  return Format(CountKey(key, count), {std::to_string(count)});
}

}  // namespace jig
