// The game's language table: rows found by key, one column per language, placeholders filled in
// each language's own order, plural forms per language; and the shipped table itself: every text
// in every language, the same placeholders as English, the jigsaw's rows 1..21 where they belong.
#include "engine/io/language_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/io/key_value_store.h"
#include "engine/run/translations.h"

namespace jig {
namespace {

constexpr const char* kSmallTable =
    "KEY\tNOTE\tEnglish\t german \tRussian|\n"
    "title\tnote\tLEVEL {0}\tSTUFE {0}\t\"УРОВЕНЬ {0}\"|\n"
    "order\t\t{0} of {1}\t{1}: {0}\t{0} из {1}|\n"
    "count\t\t{0} PIECES\t{0} TEILE\t{0} ДЕТАЛЕЙ|\n"
    "count.one\t\t\t\t{0} ДЕТАЛЬ|\n"
    "count.few\t\t\t\t{0} ДЕТАЛИ|\n"
    "onlyEnglish\t\tHELLO\t\t|\n"
    "title\t\tDUPLICATE\t\t\n";

TEST(IoLanguageTable, RowsByKeyAndColumnsByLanguage) {
  const LanguageTable table = LanguageTable::Parse(kSmallTable);
  EXPECT_EQ(table.ColumnOf(Language::English), 2);
  EXPECT_EQ(table.ColumnOf(Language::German), 3);  // any case, any blanks
  EXPECT_EQ(table.ColumnOf(Language::French), -1);
  EXPECT_EQ(table.Languages(), (std::vector<Language>{Language::English, Language::German, Language::Russian}));
  ASSERT_NE(table.Find("title", 4), nullptr);
  EXPECT_EQ(*table.Find("title", 4), "УРОВЕНЬ {0}");  // quotes dropped
  EXPECT_EQ(*table.Find("title", 2), "LEVEL {0}");      // the first row of a key holds
  EXPECT_EQ(table.Find("onlyEnglish", 3), nullptr);     // an empty cell is no text
  EXPECT_EQ(table.Find("missing", 2), nullptr);
  EXPECT_EQ(table.Find("title", 9), nullptr);
  EXPECT_EQ(table.Note("title"), "note");
}

TEST(IoLanguageTable, PlaceholdersTakeEachLanguagesOrder) {
  const std::vector<std::string> args{"3", "8"};
  EXPECT_EQ(FormatText("{0} of {1}", args), "3 of 8");
  EXPECT_EQ(FormatText("{1}: {0}", args), "8: 3");
  EXPECT_EQ(FormatText("{2} {0} {x} {", args), "{2} 3 {x} {");  // a missing argument stays as written
}

TEST(IoLanguageTable, TranslationsFallBackAndPickPluralForms) {
  Translations tr(LanguageTable::Parse(kSmallTable), Language::Russian);
  EXPECT_EQ(tr.Format("title", {"4"}), "УРОВЕНЬ 4");
  EXPECT_EQ(tr.Get("onlyEnglish"), "HELLO");  // no Russian text: the English one
  EXPECT_EQ(tr.Get("missing"), "missing");
  const struct {
    int count;
    const char* russian;
  } counts[] = {{1, "1 ДЕТАЛЬ"},   {2, "2 ДЕТАЛИ"},    {5, "5 ДЕТАЛЕЙ"},   {11, "11 ДЕТАЛЕЙ"},
                {12, "12 ДЕТАЛЕЙ"}, {21, "21 ДЕТАЛЬ"}, {24, "24 ДЕТАЛИ"}, {96, "96 ДЕТАЛЕЙ"},
                {112, "112 ДЕТАЛЕЙ"}, {1000, "1000 ДЕТАЛЕЙ"}};
  for (const auto& c : counts) EXPECT_EQ(tr.FormatCount("count", c.count), c.russian) << c.count;

  const int before = tr.Version();
  tr.Choose(Language::German);
  EXPECT_GT(tr.Version(), before);
  EXPECT_EQ(tr.FormatCount("count", 1), "1 TEILE");  // German has no "count.one" row: the key's own text
  EXPECT_EQ(tr.Format("order", {"3", "8"}), "8: 3");
  tr.Choose(Language::French);  // no French column: English
  EXPECT_EQ(tr.Current(), Language::English);
  EXPECT_EQ(tr.Format("title", {"2"}), "LEVEL 2");
}

TEST(IoLanguageTable, TheChoiceIsKeptInTheStore) {
  auto store = KeyValueStore::Open(std::string(KeyValueStore::kInMemory));
  ASSERT_TRUE(store);
  Translations first(LanguageTable::Parse(kSmallTable), Language::English);
  first.ChooseAndKeep(Language::Russian, &*store);
  Translations next(LanguageTable::Parse(kSmallTable), Language::English);
  next.Restore(*store);
  EXPECT_EQ(next.Current(), Language::Russian);
  next.ChooseAndKeep(std::nullopt, &*store);
  Translations third(LanguageTable::Parse(kSmallTable), Language::German);
  third.Restore(*store);
  EXPECT_FALSE(third.Choice().has_value());
  EXPECT_EQ(third.Current(), Language::German);
}

std::set<std::string> Placeholders(const std::string& text) {
  std::set<std::string> out;
  const std::regex placeholder("\\{[0-9]\\}");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it) {
    out.insert(it->str());
  }
  return out;
}

TEST(IoLanguageTable, TheShippedTableHasEveryTextInEveryLanguage) {
  const std::string text = Translations::ReadTable(JIGSWAP_ASSETS_DIR);
  const LanguageTable table = LanguageTable::Parse(text);
  const std::vector<Language> languages = table.Languages();
  ASSERT_EQ(languages.size(), 9u);
  // The jigsaw's labels read rows 1..21 by position: they stay first, in their order.
  const std::vector<std::string> jigsawRows{"play",     "areYouSure", "tutorialAlert", "cancel",      "sort",
                                            "complete", "connectInternet", "download", "easy",        "med",
                                            "adv",      "hard",       "epic",          "guide",       "preview",
                                            "regroup",  "start",      "yes",           "backToMenu",  "timerString",
                                            "difficultyString"};
  ASSERT_GT(table.Keys().size(), jigsawRows.size());
  EXPECT_EQ(std::vector<std::string>(table.Keys().begin(), table.Keys().begin() + 21), jigsawRows);
  const int english = table.ColumnOf(Language::English);
  for (const std::string& key : table.Keys()) {
    const std::string* base = table.Find(key, english);
    if (!base) continue;  // plural forms and the same-as-English list are per language
    for (Language language : languages) {
      const std::string* cell = table.Find(key, table.ColumnOf(language));
      ASSERT_NE(cell, nullptr) << key << " has no " << LanguageName(language) << " text";
      EXPECT_EQ(Placeholders(*cell), Placeholders(*base)) << key << " in " << LanguageName(language);
    }
  }
}

}  // namespace
}  // namespace jig
