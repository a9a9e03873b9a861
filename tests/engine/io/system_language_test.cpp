/*
 * Checks how locale codes, environment variables and a setting are turned into a Language. The
 * tests build on one another: names and enumerators first, then single locale codes, then the
 * choice among variables, and finally the setting that overrides the device's language.
 * Environment supplies fake variables, so the locale of the machine has no influence.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/log.h"
#include "engine/io/system_language.h"

namespace jig {
namespace {

// Unset and empty are kept apart here, nullptr against "", because the tables below use both. The
// closure owns the map, so the pointers it hands out do not refer to the caller's argument.
EnvironmentLookup Environment(std::map<std::string, std::string> values) {
  return [values = std::move(values)](const char* name) -> const char* {
    const auto it = values.find(name);
    return it == values.end() ? nullptr : it->second.c_str();
  };
}

TEST(IoSystemLanguage, NamesFollowTheEngineListInOrder) {
  const auto all = AllLanguages();
  // The size is asserted first because fixed positions are read next. Together they pin the order:
  // a language inserted in the middle would shift the entries after it.
  ASSERT_EQ(all.size(), 43u);
  EXPECT_STREQ(LanguageName(all.front()), "Afrikaans");
  EXPECT_STREQ(LanguageName(all[10]), "English");
  EXPECT_STREQ(LanguageName(all[31]), "SerboCroatian");
  EXPECT_STREQ(LanguageName(all[40]), "ChineseSimplified");
  EXPECT_STREQ(LanguageName(all[41]), "ChineseTraditional");
  EXPECT_STREQ(LanguageName(all.back()), "Unknown");
  // The round trip also shows that no two languages share a name, since a shared name could lead
  // back to only one of them.
  for (Language language : all) EXPECT_EQ(LanguageFromName(LanguageName(language)), language);
  // Surrounding spaces and letter case are ignored, but the rest of the name must match in full.
  EXPECT_EQ(LanguageFromName("  spanish "), Language::Spanish);
  EXPECT_EQ(LanguageFromName("CHINESETRADITIONAL"), Language::ChineseTraditional);
  EXPECT_FALSE(LanguageFromName("Klingon"));
  EXPECT_FALSE(LanguageFromName(""));
}

TEST(IoSystemLanguage, MapsLocaleCodes) {
  // The encoding after the dot and the modifier after the @ do not matter. Chinese is settled by
  // region or script: CN, SG and Hans are simplified, TW, HK and Hant traditional, and a bare "zh"
  // stays undecided. The language part is compared as a whole, so "fil" is not cut to "fi", nor
  // "esperanto" to "es".
  const std::pair<const char*, Language> cases[] = {
      {"es_ES.UTF-8", Language::Spanish},
      {"es_MX", Language::Spanish},
      {"pt_BR", Language::Portuguese},
      {"pt_PT.UTF-8@euro", Language::Portuguese},
      {"en_US.UTF-8", Language::English},
      {"de", Language::German},
      {"FR_fr", Language::French},
      {"zh_CN.UTF-8", Language::ChineseSimplified},
      {"zh_SG", Language::ChineseSimplified},
      {"zh_TW.UTF-8", Language::ChineseTraditional},
      {"zh_HK", Language::ChineseTraditional},
      {"zh-Hant-HK", Language::ChineseTraditional},
      {"zh-Hans", Language::ChineseSimplified},
      {"zh", Language::Chinese},
      {"nb_NO.UTF-8", Language::Norwegian},
      {"nn_NO", Language::Norwegian},
      {"sr_RS@latin", Language::SerboCroatian},
      {"hr_HR", Language::SerboCroatian},
      {"he_IL", Language::Hebrew},
      {"iw_IL", Language::Hebrew},
      {"id_ID", Language::Indonesian},
      {"uk_UA.UTF-8", Language::Ukrainian},
      {"C", Language::English},
      {"C.UTF-8", Language::English},
      {"POSIX", Language::English},
      {"sw_KE", Language::Unknown},
      {"fil_PH", Language::Unknown},
      {"esperanto", Language::Unknown},
  };
  for (const auto& [locale, expected] : cases) {
    // Comparing names instead of enumerators makes a failure readable.
    EXPECT_STREQ(LanguageName(LanguageFromLocale(locale)), LanguageName(expected)) << locale;
  }
}

TEST(IoSystemLanguage, LanguageListThenFirstSetLocaleVariableWins) {
  // The order is LANGUAGE, LC_ALL, LC_MESSAGES, LANG, and an empty variable counts as unset.
  // LANGUAGE is a list split at colons: ":pt_BR:en" skips the empty entry and gives Portuguese,
  // while "::" has nothing to offer and leaves the choice to LANG.
  const struct {
    std::map<std::string, std::string> environment;
    Language expected;
  } cases[] = {
      {{{"LC_ALL", "de_DE"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "es_ES"}}, Language::German},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "es_ES"}}, Language::French},
      {{{"LANG", "it_IT.UTF-8"}}, Language::Italian},
      {{}, Language::English},  // nothing set is the C locale
      {{{"LANGUAGE", "ru"}, {"LANG", "en_US.UTF-8"}}, Language::Russian},
      {{{"LANGUAGE", "de_DE:en_US:en"}, {"LC_ALL", "fr_FR"}}, Language::German},
      {{{"LANGUAGE", ":pt_BR:en"}, {"LANG", "en_US"}}, Language::Portuguese},  // empty entries are skipped
      {{{"LANGUAGE", ""}, {"LC_MESSAGES", "tr_TR"}}, Language::Turkish},
      {{{"LANGUAGE", "::"}, {"LANG", "pl_PL"}}, Language::Polish},
      {{{"LANGUAGE", "zh_TW:zh"}}, Language::ChineseTraditional},
      {{{"LANGUAGE", "xx"}, {"LANG", "de_DE"}}, Language::Unknown},  // the player's first choice, even unknown
  };
  for (const auto& [environment, expected] : cases) {
    std::string shown;
    // Joins the variables into text such as "LANG=pl_PL LANGUAGE=:: " so that a failing row can be
    // recognised.
    for (const auto& [name, value] : environment) shown += name + "=" + value + " ";
    EXPECT_STREQ(LanguageName(LanguageFromEnvironment(Environment(environment))), LanguageName(expected)) << shown;
  }
}

TEST(IoSystemLanguage, SettingNamesOverrideTheDevice) {
  const Language spanishDevice = Language::Spanish;
  // An empty setting means no override, so the device's language is returned.
  EXPECT_EQ(SystemLanguage("", spanishDevice), Language::Spanish);
  EXPECT_EQ(SystemLanguage("Japanese", spanishDevice), Language::Japanese);
  EXPECT_EQ(SystemLanguage(" dutch", spanishDevice), Language::Dutch);
  // Created just before the unknown name is used, so the single expected line belongs to that
  // call. The name has to appear in the warning, and the device's language is kept.
  LogCapture log;
  EXPECT_EQ(SystemLanguage("Elvish", spanishDevice), Language::Spanish);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
  EXPECT_NE(log.Lines()[0].text.find("Elvish"), std::string::npos);
}

}  // namespace
}  // namespace jig
