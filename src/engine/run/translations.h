// Translations: the language the player reads and the texts of the language table in it. The
// language is the player's choice when there is one, else the device's; a language the table has
// no column for reads English. Changing the choice bumps Version(), and every LocalizedText on
// screen re-reads its text the next frame, so the screen shown changes at once.
//   Translations& tr = Translations::Of(world);
//   label->text = tr.Format("level.title", {std::to_string(level)});
#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/language_table.h"
#include "engine/io/system_language.h"

namespace jig {

class World;
class KeyValueStore;

class Translations {
 public:
  Translations(LanguageTable table, Language device);
  // English with the table of the built-in assets folder: for worlds no app has set up (tests, tools).
  static Translations& Fallback();
  // The world's translations (EngineContext::translations), else Fallback().
  static Translations& Of(World& world);
  // The table text of assets/Text/languages.txt under `assetsRoot`; empty when it cannot be read.
  static std::string ReadTable(const std::string& assetsRoot);

  // The store key of the player's choice: a language name, or "" for the device language.
  static constexpr const char* kChoiceKey = "settings.language";

  // nullopt follows the device language.
  void Choose(std::optional<Language> chosen);
  // Choose, and keep the choice in the store for the next run.
  void ChooseAndKeep(std::optional<Language> chosen, KeyValueStore* store);
  // The choice the store keeps (a name it does not know reads as the device language).
  void Restore(const KeyValueStore& store);
  std::optional<Language> Choice() const { return chosen; }
  Language Device() const { return device; }
  Language Current() const;
  int Version() const { return version; }
  const LanguageTable& Table() const { return table; }

  // The key's text in the current language, else in English, else the key itself (so a missing row
  // shows up on screen instead of an empty button).
  std::string Get(std::string_view key) const;
  // The table has an English text for the key.
  bool Has(std::string_view key) const { return table.Find(key, english) != nullptr; }
  // The key of the row whose English text this is ("" when none): notices are posted in English.
  std::string KeyOfEnglish(std::string_view text) const;
  std::string Format(std::string_view key, std::initializer_list<std::string> args) const;
  // The row of a text about `count` things in the current language: "key.one" or "key.few" where
  // the language has that plural form and the table that row's cell, else the key itself.
  std::string CountKey(std::string_view key, int count) const;
  // Format(CountKey(key, count), {count}).
  std::string FormatCount(std::string_view key, int count) const;

 private:
  LanguageTable table;
  Language device;
  std::optional<Language> chosen;
  int column = -1;
  int english = -1;
  int version = 0;
};

}  // namespace jig
