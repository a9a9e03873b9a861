// SystemLanguage: the device's language as a name of the engine's language list.
// The platform's Device tells it; a desktop reads the locale environment (LanguageFromEnvironment:
// the first entry of LANGUAGE, the desktop's list of preferred languages, else LC_ALL, then
// LC_MESSAGES, then LANG, the first one set); the "C"/"POSIX" locale, whose messages are English,
// reads as English, and a language the list lacks as Unknown. A settings value naming a language
// of the list overrides it. The language table's column is picked by this name.
#pragma once
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace jig {

enum class Language {
  Afrikaans,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
  ChineseSimplified,
  ChineseTraditional,
  Unknown
};

// Every language in list order, Unknown last.
std::span<const Language> AllLanguages();
const char* LanguageName(Language language);
// A list name in any letter case, with surrounding blanks allowed.
std::optional<Language> LanguageFromName(std::string_view name);
// "es_ES.UTF-8" -> Spanish, "pt_BR" -> Portuguese, "zh_TW" -> ChineseTraditional, "C" -> English.
Language LanguageFromLocale(std::string_view locale);

using EnvironmentLookup = std::function<const char*(const char*)>;
Language LanguageFromEnvironment(const EnvironmentLookup& lookup);

// The settings value when it names a language (an unknown name is logged and ignored), else the
// device's.
Language SystemLanguage(std::string_view settingValue, Language deviceLanguage);

}  // namespace jig
