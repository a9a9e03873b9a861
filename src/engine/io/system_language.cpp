/*
 * Turns a language name, a locale string or the locale environment into a Language. Names go
 * through kNames, which is indexed by the enum's value, and locale codes through kCodes.
 * LanguageFromEnvironment() just picks a string and leaves its reading to LanguageFromLocale(),
 * while SystemLanguage() tries the setting as a name before it takes the device's language. An
 * unmatched name gives nullopt, but an unmatched locale gives Unknown.
 */
#include "engine/io/system_language.h"

#include <array>
#include <cctype>
#include <string>

#include "engine/core/log.h"

namespace jig {
namespace {

// The order must be the enum's, because both lookups convert between position and value. Two
// swapped names would still compile and be mixed up.
constexpr std::array<const char*, 43> kNames = {
    "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
    "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
    "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
    "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
    "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
    "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
    "Unknown"};
// Catches a missing or extra name, not a wrong order: Unknown has the value 42, so 43 names are
// needed.
static_assert(kNames.size() == static_cast<size_t>(Language::Unknown) + 1);

// Casting 0 to 42 gives every language because the enum has no explicit values or gaps.
constexpr std::array<Language, kNames.size()> MakeAll() {
  std::array<Language, kNames.size()> all{};
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<Language>(i);
  return all;
}
constexpr std::array<Language, kNames.size()> kAll = MakeAll();

// Codes are stored in lower case, as the lookup compares them with lower-cased text. Several may
// share one language; "zh" is absent because ChineseVariant() handles it.
struct CodeEntry {
  std::string_view code;
  Language language;
};

// ISO 639-1 codes (and the old ones some systems still use: iw, in, sh) of the list's languages.
constexpr CodeEntry kCodes[] = {
    {"af", Language::Afrikaans},     {"ar", Language::Arabic},        {"eu", Language::Basque},
    {"be", Language::Belarusian},    {"bg", Language::Bulgarian},     {"ca", Language::Catalan},
    {"cs", Language::Czech},         {"da", Language::Danish},        {"nl", Language::Dutch},
    {"en", Language::English},       {"et", Language::Estonian},      {"fo", Language::Faroese},
    {"fi", Language::Finnish},       {"fr", Language::French},        {"de", Language::German},
    {"el", Language::Greek},         {"he", Language::Hebrew},        {"iw", Language::Hebrew},
    {"hu", Language::Hungarian},     {"is", Language::Icelandic},     {"id", Language::Indonesian},
    {"in", Language::Indonesian},    {"it", Language::Italian},       {"ja", Language::Japanese},
    {"ko", Language::Korean},        {"lv", Language::Latvian},       {"lt", Language::Lithuanian},
    {"no", Language::Norwegian},     {"nb", Language::Norwegian},     {"nn", Language::Norwegian},
    {"pl", Language::Polish},        {"pt", Language::Portuguese},    {"ro", Language::Romanian},
    {"ru", Language::Russian},       {"sh", Language::SerboCroatian}, {"sr", Language::SerboCroatian},
    {"hr", Language::SerboCroatian}, {"bs", Language::SerboCroatian}, {"sk", Language::Slovak},
    {"sl", Language::Slovenian},     {"es", Language::Spanish},       {"sv", Language::Swedish},
    {"th", Language::Thai},          {"tr", Language::Turkish},       {"uk", Language::Ukrainian},
    {"vi", Language::Vietnamese},
};

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char may hold in non-ASCII text.
std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Returns a view into the argument's storage; a text of blanks alone comes back empty.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// Expects lower case. A script is found anywhere, a territory just at the start, so "hans-hk" is
// Simplified in spite of its territory. No region, or one not listed, gives plain Chinese.
Language ChineseVariant(std::string_view region) {
  // Region or script after the language code: "zh_TW", "zh-Hant-HK", "zh_CN", "zh-Hans".
  if (region.find("hant") != std::string_view::npos || region.starts_with("tw") || region.starts_with("hk") ||
      region.starts_with("mo")) {
    return Language::ChineseTraditional;
  }
  if (region.find("hans") != std::string_view::npos || region.starts_with("cn") || region.starts_with("sg")) {
    return Language::ChineseSimplified;
  }
  return Language::Chinese;
}

}  // namespace

// The span stays valid for the whole run, since the array has static storage.
std::span<const Language> AllLanguages() { return kAll; }

const char* LanguageName(Language language) {
  const auto index = static_cast<size_t>(language);
  // The test covers values cast from outside the enum; a negative one becomes a huge index and
  // fails it too.
  return index < kNames.size() ? kNames[index] : "Unknown";
}

// Takes whole names, so "en" gives nullopt. "Unknown" is itself in the list and gives
// Language::Unknown, not nullopt.
std::optional<Language> LanguageFromName(std::string_view name) {
  const std::string wanted = LowerCase(Trim(name));
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (LowerCase(kNames[i]) == wanted) return static_cast<Language>(i);
  }
  return std::nullopt;
}

Language LanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  const std::string lower = LowerCase(Trim(locale));
  const std::string_view text = lower;
  // For "pt_BR.UTF-8" the end is 2 and the code "pt"; the region starts as "br.utf-8" and is cut
  // to "br". Without a separator the whole text is the code.
  const size_t end = text.find_first_of("_-.@");
  const std::string_view code = text.substr(0, end);
  // Covers "C.UTF-8" too, as its codeset is already cut off.
  if (code.empty() || code == "c" || code == "posix") return Language::English;
  std::string_view region;
  // A codeset or modifier is no region: "zh.UTF-8" leaves it empty and reads as plain Chinese.
  if (end != std::string_view::npos && (text[end] == '_' || text[end] == '-')) {
    region = text.substr(end + 1);
    region = region.substr(0, region.find_first_of(".@"));
  }
  if (code == "zh") return ChineseVariant(region);
  for (const CodeEntry& entry : kCodes) {
    if (entry.code == code) return entry.language;
  }
  return Language::Unknown;
}

Language LanguageFromEnvironment(const EnvironmentLookup& lookup) {
  // Makes an unset variable look like an empty one; building a string_view from a null pointer
  // would be undefined.
  const auto read = [&lookup](const char* variable) -> std::string_view {
    const char* value = lookup(variable);
    return value != nullptr ? std::string_view(value) : std::string_view{};
  };
  // LANGUAGE is a preference list, "ru:en_US:en"; its first non-empty entry is the player's choice.
  for (std::string_view rest = read("LANGUAGE"); !rest.empty();) {
    const size_t colon = rest.find(':');
    const std::string_view entry = Trim(rest.substr(0, colon));
    // The first entry decides even when the list lacks its language: "xx:en" gives Unknown, not
    // English. For ":ru:en" the empty entry is passed over and "ru" is used.
    if (!entry.empty()) return LanguageFromLocale(entry);
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
  }
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::string_view value = read(variable);
    if (!value.empty()) return LanguageFromLocale(value);
  }
  // Nothing set is the "C" locale.
  return Language::English;
}

Language SystemLanguage(std::string_view settingValue, Language deviceLanguage) {
  // A blank setting counts as not set and brings no warning.
  if (!Trim(settingValue).empty()) {
    if (auto language = LanguageFromName(settingValue)) return *language;
    Log::Warning("Language setting \"" + std::string(settingValue) +
                 "\" is not a known language; using the system language");
  }
  // May be Unknown, which is passed on as it is.
  return deviceLanguage;
}

}  // namespace jig
