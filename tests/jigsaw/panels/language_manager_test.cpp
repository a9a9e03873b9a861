/*
 * Builds small tables in memory and checks how the language manager turns them into label texts.
 * ReadCSVFile runs first, since it fills stringList and langIndex from the table; SetLanguage then
 * hands those texts to the labels and strings. Cells name their own column and row, so an expected
 * value such as "c3 20" shows which cell was read. The last test reads the game's real table
 * instead.
 */
#include "jigsaw/panels/language_manager.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "scenarios/game_test_world.h"

namespace jig {
namespace {

using test::GameTestWorld;

// A table of 22 rows: row k holds "<language> k" in each language column.
std::string Table(const std::string& header, int columns, const std::string& rowEnd) {
  std::string table = header + rowEnd;
  for (int k = 1; k <= 21; ++k) {
    for (int c = 0; c < columns; ++c) table += (c ? "\t" : "") + ("c" + std::to_string(c) + " " + std::to_string(k));
    // The last row ends in a bare line end, whatever rowEnd is, so both layouts close with the
    // same bytes and their last cells can be compared.
    table += k < 21 ? rowEnd : "\n";
  }
  return table;
}

struct Manager {
  explicit Manager(std::optional<std::string> table, std::string language = "SPANISH") {
    SceneObject* o = t.world.CreateObject("Controller");
    m = o->AddComponent<LanguageManager>();
    m->languageSheetCSV = std::move(table);
    m->lang = std::move(language);
    // Every label starts with the same known text, so a test can tell one that was left alone from
    // one that was written.
    for (Ref<Text>* label : {&m->play, &m->connectInternet1, &m->connectInternet2, &m->backToMenu, &m->pauseToMenu}) {
      *label = t.world.CreateObject("Label")->AddComponent<Text>("scene text");
    }
  }
  GameTestWorld t;
  LanguageManager* m = nullptr;
};

TEST(LanguageManager, ColumnByHeaderWithColumnTwoAsFallBack) {
  const std::string table = Table("KEY\tNOTE\tEnglish\t  spanish \tFrench", 5, "|\n");
  Manager match(table, "SPANISH");
  match.m->ReadCSVFile();
  match.m->SetLanguage();
  // The header cell "  spanish " matches "SPANISH": case and surrounding blanks don't count.
  EXPECT_EQ(match.m->langIndex, 3);
  EXPECT_EQ(match.m->play->text, "c3 1");
  EXPECT_EQ(match.m->timerString, "c3 20");
  EXPECT_EQ(match.m->difficultyString, "c3 21");

  Manager none(table, "JAPANESE");
  none.m->ReadCSVFile();
  none.m->SetLanguage();
  EXPECT_EQ(none.m->langIndex, 2);
  EXPECT_EQ(none.m->play->text, "c2 1");
  // Row 7 fills both connection labels, row 19 both back-to-menu labels.
  EXPECT_EQ(none.m->connectInternet1->text, "c2 7");
  EXPECT_EQ(none.m->connectInternet2->text, "c2 7");
  EXPECT_EQ(none.m->backToMenu->text, "c2 19");
  EXPECT_EQ(none.m->pauseToMenu->text, "c2 19");
}

TEST(LanguageManager, OneRowPerLineReadsLikeOneLine) {
  Manager lines(Table("A\tB\tENGLISH", 3, "|\n"), "ENGLISH");
  Manager flat(Table("A\tB\tENGLISH", 3, "|"), "ENGLISH");
  lines.m->ReadCSVFile();
  flat.m->ReadCSVFile();
  EXPECT_EQ(lines.m->stringList, flat.m->stringList);
  // The header row counts too, so entry k is row k.
  EXPECT_EQ(lines.m->stringList.size(), 22u);
}

TEST(LanguageManager, CellQuotes) {
  struct Case {
    const char* cell;
    const char* value;
  };
  // A leading quote takes the last character with it, quote or not, so "Play without its closing
  // quote becomes Pla. Doubled quotes inside a cell stay doubled.
  for (const Case& c : {Case{"  \"Play\" ", "Play"}, Case{"Play\"", "Play"}, Case{"\"Play", "Pla"},
                        Case{"say \"\"hi\"\" now", "say \"\"hi\"\" now"}, Case{"\"", ""}, Case{"", ""}}) {
    EXPECT_EQ(LanguageManager::CleanCell(c.cell), c.value) << c.cell;
  }
  EXPECT_EQ(LanguageManager::Split("|a||b|", '|', true), (std::vector<std::string_view>{"a", "b"}));
  // Empty cells must survive a tab split, or later columns would shift left.
  EXPECT_EQ(LanguageManager::Split("a\t\tb", '\t', false), (std::vector<std::string_view>{"a", "", "b"}));
}

TEST(LanguageManager, NoTableKeepsTheSceneTexts) {
  Manager m(std::nullopt);
  m.t.Step();
  EXPECT_TRUE(
      m.t.log.Contains("There is no CSV sheet for languages assigned in the controller inspector.", LogLevel::Error));
  EXPECT_EQ(m.m->play->text, "scene text");
  EXPECT_EQ(m.m->timerString, "Time");
}

TEST(LanguageManager, TheGameTableHasEveryTextInEveryLanguage) {
  GameTestWorld t;
  const std::optional<std::string> table = t.assets.LoadText("Text/languages.txt");
  ASSERT_TRUE(table);
  for (const char* language :
       {"ENGLISH", "SPANISH", "FRENCH", "GERMAN", "PORTUGUESE", "ITALIAN", "TURKISH", "POLISH", "RUSSIAN"}) {
    Manager m(*table, language);
    m.m->ReadCSVFile();
    ASSERT_GE(m.m->stringList.size(), 24u) << language;
    // Column 2 is also the fall-back, so any other language landing there has no header of its
    // own.
    EXPECT_NE(m.m->langIndex, language == std::string("ENGLISH") ? -1 : 2) << language;
    for (size_t k = 1; k <= 21; ++k) EXPECT_FALSE(m.m->stringList[k].empty()) << language << " row " << k;
  }
}

}  // namespace
}  // namespace jig
