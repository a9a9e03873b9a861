// The game in every language, played through the driver (headless: the dump lays out every label
// as a drawn frame would): every screen and pop-up
// of both games is walked once per language of the table, and every label shown must sit inside
// its rectangle, keep its words whole and read in that language (unless the table marks the text
// as the same as English there). Then the options' language choice: applied at once to the screen
// shown, and still chosen after a restart.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/language_table.h"
#include "engine/run/translations.h"
#include "jigsaw/photo/photo_test_support.h"
#include "scenarios/driver_process.h"
#include "scenarios/swap_player.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace jig::test {
namespace {

// What a label may rightly show in English in one language: the keys the table marks, and texts
// with no letters at all (counts, "3 / 8").
class LanguageCheck {
 public:
  // Builds the two sets the checks rest on: the keys excused in this language, and the English
  // texts of all other keys that have one.
  LanguageCheck(const LanguageTable& table, Language language) : table(table), language(language) {
    const int column = table.ColumnOf(language);
    // The "sameAsEnglish" row holds, in each language's column, a list of keys parted by white
    // space. With no such cell the set stays empty and no key is excused.
    if (const std::string* same = table.Find("sameAsEnglish", column)) {
      std::istringstream keys(*same);
      for (std::string key; keys >> key;) sameKeys.insert(key);
    }
    english = table.ColumnOf(Language::English);
    for (const std::string& key : table.Keys()) {
      const std::string* text = table.Find(key, english);
      // An excused key adds no text here, but its wording is still caught if another key that is
      // not excused has the same English text.
      if (text && !sameKeys.contains(key)) englishTexts.insert(*text);
    }
  }

  // The faults of one dumped label, "" when none.
  std::string Faults(const json& object, const json& text) const {
    const json& f = text["fields"];
    const std::string shown = f["text"];
    const std::string path = object["path"];
    std::string faults;
    const double w = f["drawnSize"][0], h = f["drawnSize"][1], bw = f["boxSize"][0], bh = f["boxSize"][1];
    // One unit of slack on each axis: a text 100.8 wide passes in a box of 100, one 101.5 wide is
    // a fault.
    if (w > bw + 1 || h > bh + 1) {
      faults += path + ": \"" + shown + "\" drawn " + std::to_string(w) + " x " + std::to_string(h) + " in " +
                std::to_string(bw) + " x " + std::to_string(bh) + "\n";
    }
    if (!KeepsWordsWhole(shown, f["drawnLines"])) faults += path + ": \"" + shown + "\" broken inside a word\n";
    // An English run would find each correct label guilty, so only the size and word checks apply
    // there.
    if (language != Language::English && LooksEnglish(object, shown)) {
      faults += path + ": \"" + shown + "\" is the English text\n";
    }
    return faults;
  }

 private:
  // Turns each run of white space, line breaks included, into one space and drops it at both ends,
  // so texts can be compared whatever their line breaks.
  static std::string Words(const std::string& text) {
    std::istringstream in(text);
    std::string out;
    for (std::string word; in >> word;) out += (out.empty() ? "" : " ") + word;
    return out;
  }
  // The drawn lines put back together give the text again: no line ends inside a word, except
  // after a name's separator.
  static bool KeepsWordsWhole(const std::string& text, const json& lines) {
    // Lines are joined with a space unless the text so far ends in a separator. "our_" and
    // "summer" give "our_summer", which matches the name; "CONTI" and "NUAR" give "CONTI NUAR",
    // which differs from "CONTINUAR" and is a fault.
    std::string joined;
    for (const json& line : lines) {
      const std::string l = line;
      if (l.empty()) continue;
      // The first line counts as following a space; the extra space this puts in front is dropped
      // by Words.
      const char last = joined.empty() ? ' ' : joined.back();
      joined += (last == '_' || last == '-' || last == '.' || last == '/') ? "" : " ";
      joined += l;
    }
    return Words(joined) == Words(text);
  }
  bool LooksEnglish(const json& object, const std::string& shown) const {
    // A label with a LocalizedText component is judged by its key alone: an excused key passes,
    // otherwise the English text is filled with the label's own arguments and compared. A key with
    // no English text passes too.
    for (const json& c : object["components"]) {
      if (c["type"] != "LocalizedText") continue;
      const std::string key = c["fields"]["key"];
      if (sameKeys.contains(key)) return false;
      const std::string* text = table.Find(key, english);
      std::vector<std::string> args;
      for (const json& a : c["fields"]["args"]) args.push_back(a);
      return text && FormatText(*text, args) == shown;
    }
    // Labels without that component have no key to look up, so the whole text is compared with the
    // English texts; a match on a part does not count.
    return englishTexts.contains(shown);
  }

  // Held by reference, so the table must outlive the check.
  const LanguageTable& table;
  Language language;
  int english = -1;
  std::set<std::string> sameKeys;
  std::set<std::string> englishTexts;
};

// Every label shown under the dumped roots, checked; the credits' own text (names and licences)
// is left as written. A screen that shows no label at all is a walk gone astray.
void CheckScreen(Player& player, const LanguageCheck& check, const std::string& screen, std::string& faults) {
  // Frames run before the dump so that it shows the screen the last tap led to.
  player.Ask("frames 3");
  int shownLabels = 0;
  for (const char* root : {"Canvas", "Notices"}) {
    const json dump = player.Ask(std::string("dump ") + root);
    // A root that the dump does not find is skipped; if neither root shows a label, the count at
    // the end fails the screen.
    if (!dump.contains("roots")) continue;
    for (const json& r : dump["roots"]) {
      std::vector<const json*> all;
      Walk(r, all);
      for (const json* o : all) {
        // The dump also lists hidden objects. Without this test, panels that are closed would be
        // checked under the wrong screen's name.
        if (!(*o).value("activeInHierarchy", false)) continue;
        const std::string path = (*o)["path"];
        if (path.find("CreditsWindow/Panel/CreditsView") != std::string::npos) continue;
        const json* text = ComponentOf(*o, "Text");
        if (!text || !(*text)["enabled"].get<bool>()) continue;
        const std::string shown = (*text)["fields"]["text"];
        if (shown.empty() || (*text)["fields"]["drawnLines"].empty()) continue;
        ++shownLabels;
        const std::string fault = check.Faults(*o, *text);
        // Faults are gathered, not asserted, so one run reports those of all the screens it
        // reaches, each with its screen's name.
        if (!fault.empty()) faults += "[" + screen + "] " + fault;
      }
    }
  }
  EXPECT_GT(shownLabels, 0) << screen;
}

// A language of the table and the LANGUAGE value that should make the game choose it; the codes
// come both with and without a region.
struct Locale {
  Language language;
  const char* code;
};

// The order matters: TheTableNamesTheWalksLanguages compares this list with the table's languages
// as vectors. A language added to the table needs its row here at the same place.
constexpr Locale kLocales[] = {{Language::English, "en_US"}, {Language::Spanish, "es"},    {Language::French, "fr"},
                               {Language::German, "de_DE"},  {Language::Portuguese, "pt"}, {Language::Italian, "it"},
                               {Language::Turkish, "tr"},    {Language::Polish, "pl"},     {Language::Russian, "ru"}};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Locale's namespace;
// without it a failing parameter is printed as raw bytes.
void PrintTo(const Locale& locale, std::ostream* out) { *out << LanguageName(locale.language); }

class EveryLanguage : public testing::TestWithParam<Locale> {};

// One walk, run once per language of the table (each its own process, so they run side by side).
TEST_P(EveryLanguage, EveryScreenOfBothGamesReadsInItWithEveryLabelInsideItsButton) {
  const Locale& locale = GetParam();
  const LanguageTable table = LanguageTable::Parse(Translations::ReadTable(JIGSWAP_ASSETS_DIR));
  const LanguageCheck check(table, locale.language);
  TempDir dir;
  std::filesystem::create_directory(dir.Path() / "pictures");
  // A long name made of words joined by "_" and "-" puts the separator rule of KeepsWordsWhole to
  // use wherever the game shows it on more than one line.
  WritePhoto(dir, "pictures/our_summer_holiday_at_the_lake-2024.jpg", 400, 300);
  const std::string photo = WritePhoto(dir, "photo.jpg", 400, 300);
  // Both variables are set before the first game starts, because a child process takes its
  // environment at its start, and they stay set for all three games.
  ScopedEnv language("LANGUAGE", locale.code);
  ScopedEnv pictures("XDG_PICTURES_DIR", dir.File("pictures").c_str());
  std::string faults;
  {
    // The three games share one data directory, so each block ends its game before the next one
    // opens the same files.
    DriverProcess game(JIGSWAP_BINARY, {"--headless", "--scene", "0", "--seed", "5", "--data-dir", dir.File("data")},
                       dir.File("swap.log"));
    ASSERT_TRUE(game.Running());
    Player player(game);
    CheckScreen(player, check, "menu", faults);
    for (const auto& [door, window] : std::vector<std::pair<std::string, std::string>>{
             {"Canvas/Doors/FramesButton", "FramesWindow"},
             {"Canvas/Doors/CollectionsButton", "MyPuzzlesWindow"},
             {"Canvas/Header/CreditsButton", "CreditsWindow"}}) {
      player.Tap(door);
      CheckScreen(player, check, window, faults);
      player.Tap("Canvas/" + window + "/Panel/Header/CloseButton");
    }
    player.Tap("Canvas/Levels/Viewport/Content/Level1");
    CheckScreen(player, check, "level panel", faults);
    player.Tap("Canvas/LevelPanel/Window/Difficulty1");
    player.Ask("frames 30");
    // An assertion, since the taps below name objects of the level and mean nothing in another
    // scene.
    ASSERT_EQ(player.Scene(), 1);
    CheckScreen(player, check, "level", faults);
    player.Tap("Canvas/TopPanel/OptionsButton");
    CheckScreen(player, check, "options", faults);
    player.Tap("Canvas/OptionsPanel/Panel/ResumeButton");
    player.Ask("frames 60");
    player.Solve();
    player.Ask("frames 30");
    CheckScreen(player, check, "win card", faults);
  }
  {
    DriverProcess game(JIGSWAP_BINARY, {"--headless", "--scene", "2", "--seed", "5", "--data-dir", dir.File("data")},
                       dir.File("jigsaw.log"));
    ASSERT_TRUE(game.Running());
    Player player(game);
    CheckScreen(player, check, "jigsaw", faults);
    player.Tap("Canvas/PanelMain/YourPhotosButton");
    player.Ask("frames 10");
    CheckScreen(player, check, "your photos", faults);
    player.Tap("Canvas/PanelPhotos/BackButton");
    player.Tap("Canvas/PanelMain/PlayButton");
    player.Ask("frames 30");
    CheckScreen(player, check, "packs", faults);
    player.Tap("Canvas/PanelMain/PackList/Content/Pack1/Picture0");
    CheckScreen(player, check, "difficulties", faults);
    player.Tap("Canvas/PanelSelection/Difficulty2");
    CheckScreen(player, check, "pre-game", faults);
    player.Tap("Canvas/PanelPreGame/StartButton");
    // Gives play time to begin before the handle is tapped; the drawer then gets its own frames to
    // open before its labels are measured.
    player.Ask("frames 60");
    player.Tap("Canvas/InGameArea/PanelInGame/Handle");
    player.Ask("frames 30");
    CheckScreen(player, check, "helps", faults);
    player.Tap("Canvas/InGameArea/PanelInGame/Drawer/MenuButton");
    CheckScreen(player, check, "are you sure", faults);
  }
  {
    DriverProcess game(JIGSWAP_BINARY, {"--headless", "--photo", photo, "--pieces", "24", "--data-dir", dir.File("data")},
                       dir.File("photo.log"));
    ASSERT_TRUE(game.Running());
    Player player(game);
    player.Ask("frames 10");
    CheckScreen(player, check, "own photo", faults);
  }
  // Comparing with an empty string makes the failure message print the whole list of faults.
  EXPECT_EQ(faults, "");
}

// The language name becomes the end of each test's name, so it must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(LanguageEndToEnd, EveryLanguage, testing::ValuesIn(kLocales),
                         [](const testing::TestParamInfo<Locale>& info) { return LanguageName(info.param.language); });

TEST(LanguageEndToEnd, TheTableNamesTheWalksLanguages) {
  const LanguageTable table = LanguageTable::Parse(Translations::ReadTable(JIGSWAP_ASSETS_DIR));
  std::vector<Language> walked;
  for (const Locale& locale : kLocales) walked.push_back(locale.language);
  EXPECT_EQ(table.Languages(), walked);
}

// Each tap on the language button moves one step round a ring: the device's language, then the
// table's languages in order, then the device's again. The three games share a data directory, so
// each must start from the choice the one before it left.
TEST(LanguageEndToEnd, TheChoiceInTheOptionsAppliesAtOnceAndSurvivesARestart) {
  TempDir dir;
  // With the device set to English, the labels read in English both before a choice is made and
  // after it is given up.
  ScopedEnv language("LANGUAGE", "en_US");
  {
    DriverProcess game(JIGSWAP_BINARY, {"--headless", "--scene", "1", "--data-dir", dir.Path().string()});
    ASSERT_TRUE(game.Running());
    Player player(game);
    player.Ask("frames 3");
    player.Tap("Canvas/TopPanel/OptionsButton");
    EXPECT_EQ(player.TextOf("Canvas/OptionsPanel/Panel/LanguageButton/Label"), "DEVICE LANGUAGE");
    EXPECT_EQ(player.TextOf("Canvas/OptionsPanel/Panel/ResumeButton/Label"), "RESUME");
    player.Tap("Canvas/OptionsPanel/Panel/LanguageButton");  // English, by name
    EXPECT_EQ(player.TextOf("Canvas/OptionsPanel/Panel/LanguageButton/Label"), "ENGLISH");
    player.Tap("Canvas/OptionsPanel/Panel/LanguageButton");  // the next column: Spanish
    EXPECT_EQ(player.TextOf("Canvas/OptionsPanel/Panel/LanguageButton/Label"), "ESPAÑOL");
    EXPECT_EQ(player.TextOf("Canvas/OptionsPanel/Panel/LanguageButton/Caption"), "IDIOMA");
    EXPECT_EQ(player.TextOf("Canvas/OptionsPanel/Panel/ResumeButton/Label"), "CONTINUAR");
    EXPECT_EQ(player.TextOf("Canvas/TopPanel/LevelText"), "NIVEL 1");
    // The default given to value() makes a missing key fail the comparison instead of throwing.
    EXPECT_EQ(player.Ask("store")["strings"].value(Translations::kChoiceKey, ""), "Spanish");
  }
  {
    DriverProcess game(JIGSWAP_BINARY, {"--headless", "--scene", "2", "--data-dir", dir.Path().string()});
    ASSERT_TRUE(game.Running());
    Player player(game);
    player.Ask("frames 3");
    // The jigsaw's own table rows and the new ones alike.
    EXPECT_EQ(player.TextOf("Canvas/PanelMain/PlayButton/Look/Label"), "JUGAR");
    EXPECT_EQ(player.TextOf("Canvas/PanelMain/Title"), "PUZLE");
    EXPECT_EQ(player.TextOf("Canvas/PanelMain/LanguageButton/Label"), "ESPAÑOL");
    // The step goes on from the restored Spanish, which shows that the place in the ring is kept,
    // not just the texts.
    player.Tap("Canvas/PanelMain/LanguageButton");  // French
    EXPECT_EQ(player.TextOf("Canvas/PanelMain/PlayButton/Look/Label"), "JOUER");
    EXPECT_EQ(player.TextOf("Canvas/PanelMain/YourPhotosButton/Label"), "PHOTOS");
    EXPECT_EQ(player.TextOf("Canvas/PanelMain/LanguageButton/Caption"), "LANGUE");
  }
  {
    // Back to the device's language after the last one.
    DriverProcess game(JIGSWAP_BINARY, {"--headless", "--scene", "2", "--data-dir", dir.Path().string()});
    Player player(game);
    player.Ask("frames 3");
    // The last game left French, so seven taps pass German, Portuguese, Italian, Turkish, Polish
    // and Russian and end on the device's language.
    for (int i = 0; i < 7; ++i) player.Tap("Canvas/PanelMain/LanguageButton");  // ... Russian, then the device's
    EXPECT_EQ(player.TextOf("Canvas/PanelMain/LanguageButton/Label"), "DEVICE LANGUAGE");
    EXPECT_EQ(player.TextOf("Canvas/PanelMain/PlayButton/Look/Label"), "PLAY");
    // The default "?" tells a key that is gone from the store apart from one that is still there
    // with its choice cleared.
    EXPECT_EQ(player.Ask("store")["strings"].value(Translations::kChoiceKey, "?"), "");
  }
}

}  // namespace
}  // namespace jig::test
