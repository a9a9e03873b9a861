/*
 * Fills the panel labels from a text table whose rows are split by '|' and cells by tabs. The
 * first frame and each later change of the translations' version run the same three steps, and
 * their order matters: set lang, let ReadCSVFile copy that column into stringList, let SetLanguage
 * write it out. Rows 1 to 21 are addressed by position and a few others by key through TextOf, so
 * moving one of the leading rows changes which label gets its text. An empty cell leaves the label
 * or string as it was.
 */
#include "jigsaw/panels/language_manager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/language_table.h"
#include "engine/io/settings.h"
#include "engine/io/system_language.h"
#include "engine/platform/device.h"
#include "engine/run/engine_context.h"
#include "engine/run/translations.h"
#include "engine/ui/text.h"

namespace jig {
namespace {

std::string Upper(std::string_view s) {
  std::string out(s);
  // The unsigned char cast is needed because toupper is undefined for negative values, which bytes
  // of accented UTF-8 letters give where char is signed.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

void LanguageManager::Describe(Inspector& in) {
  in.ReadOnly("languageSheetCSV", languageSheetCSV.has_value());
  in.Field("lang", lang);
  in.Field("langIndex", langIndex);
  in.Field("stringList", stringList);
  in.Field("timerString", timerString);
  in.Field("difficultyString", difficultyString);
  in.Field("play", play);
  in.Field("areYouSure", areYouSure);
  in.Field("tutorialAlert", tutorialAlert);
  in.Field("cancel", cancel);
  in.Field("sort", sort);
  in.Field("complete", complete);
  in.Field("connectInternet1", connectInternet1);
  in.Field("connectInternet2", connectInternet2);
  in.Field("download", download);
  in.Field("easy", easy);
  in.Field("med", med);
  in.Field("adv", adv);
  in.Field("hard", hard);
  in.Field("epic", epic);
  in.Field("guide", guide);
  in.Field("preview", preview);
  in.Field("regroup", regroup);
  in.Field("spread", spread);
  in.Field("start", start);
  in.Field("yes", yes);
  in.Field("leavePuzzle", leavePuzzle);
  in.Field("continueLater", continueLater);
  in.Field("abandon", abandon);
  in.Field("backToMenu", backToMenu);
  in.Field("pauseToMenu", pauseToMenu);
}

void LanguageManager::OnStart() {
  if (!languageSheetCSV) {
    Log::Error("There is no CSV sheet for languages assigned in the controller inspector.");
    return;
  }
  // Remembering the version here keeps the first OnUpdate from reading the table a second time.
  if (const auto* context = GetWorld().FindService<EngineContext>(); context && context->translations) {
    readVersion = context->translations->Version();
  }
  lang = DeviceLanguage();
  ReadCSVFile();
  SetLanguage();
}

// Translations' current language wins. Without it, SystemLanguage gets the stored setting and the
// device's language, with English standing in when there is no device. The result is upper-cased
// because ReadCSVFile compares it for equality with upper-cased header cells.
std::string LanguageManager::DeviceLanguage() const {
  const auto* context = GetWorld().FindService<EngineContext>();
  if (context && context->translations) return Upper(LanguageName(context->translations->Current()));
  const std::string setting = context && context->settings ? context->settings->GetString("device.language", "") : "";
  const Language device = context && context->device ? context->device->SystemLanguage() : Language::English;
  return Upper(LanguageName(SystemLanguage(setting, device)));
}

void LanguageManager::OnUpdate() {
  // The player picked another language in the options: the same table, read again in it.
  const auto* context = GetWorld().FindService<EngineContext>();
  if (!languageSheetCSV || !context || !context->translations) return;
  // This runs every frame, so an unchanged version must return before any parsing.
  if (context->translations->Version() == readVersion) return;
  readVersion = context->translations->Version();
  lang = DeviceLanguage();
  ReadCSVFile();
  SetLanguage();
}

std::vector<std::string_view> LanguageManager::Split(std::string_view text, char separator, bool dropEmpty) {
  return SplitTableText(text, separator, dropEmpty);
}

std::string LanguageManager::CleanCell(std::string_view cell) { return CleanTableCell(cell); }

void LanguageManager::ReadCSVFile() {
  const std::string_view table = languageSheetCSV ? std::string_view(*languageSheetCSV) : std::string_view{};
  const std::vector<std::string_view> rows = Split(table, '|', true);
  // With both lists empty, row() and TextOf find nothing, so SetLanguage leaves the labels' texts
  // alone.
  if (rows.empty()) {
    stringList.clear();
    rowKeys.clear();
    return;
  }
  const std::vector<std::string_view> header = Split(rows[0], '\t', false);
  for (size_t i = 0; i < header.size(); ++i) {
    if (Upper(TrimTableText(header[i])) == lang) {
      langIndex = static_cast<int>(i);
      break;
    }
  }
  // The header row keeps index 0, so put(1) means the first row below it. Assigning afresh also
  // clears the previous language's text, which a short row would otherwise keep.
  stringList.assign(rows.size(), std::string{});
  rowKeys.assign(rows.size(), std::string{});
  for (size_t k = 0; k < rows.size(); ++k) {
    const std::vector<std::string_view> cells = Split(rows[k], '\t', false);
    // cells[0] exists because empty rows were dropped above and this split keeps empty pieces.
    rowKeys[k] = CleanCell(cells[0]);
    // A row short of the chosen column reads as empty; the label then keeps its scene text.
    if (langIndex >= 0 && static_cast<size_t>(langIndex) < cells.size()) {
      stringList[k] = CleanCell(cells[static_cast<size_t>(langIndex)]);
    }
  }
}

// A matching row with an empty cell does not end the search, so with duplicate keys the first
// non-empty text wins.
std::string LanguageManager::TextOf(std::string_view key, std::string_view fallback) const {
  for (size_t k = 0; k < rowKeys.size() && k < stringList.size(); ++k) {
    if (rowKeys[k] == key && !stringList[k].empty()) return stringList[k];
  }
  return std::string(fallback);
}

void LanguageManager::SetLanguage() {
  const auto row = [this](size_t k) -> const std::string* {
    return k < stringList.size() && !stringList[k].empty() ? &stringList[k] : nullptr;
  };
  // Takes the addresses of the members so that one row can feed several labels, as row 7 does for
  // both connectInternet labels. Labels not set in the scene are skipped.
  const auto put = [&row](size_t k, std::initializer_list<Ref<Text>*> labels) {
    const std::string* value = row(k);
    if (!value) return;
    for (Ref<Text>* label : labels) {
      if (*label) (*label)->text = *value;
    }
  };
  put(1, {&play});
  put(2, {&areYouSure});
  put(3, {&tutorialAlert});
  put(4, {&cancel});
  put(5, {&sort});
  put(6, {&complete});
  put(7, {&connectInternet1, &connectInternet2});
  put(8, {&download});
  put(9, {&easy});
  put(10, {&med});
  put(11, {&adv});
  put(12, {&hard});
  put(13, {&epic});
  put(14, {&guide});
  put(15, {&preview});
  put(16, {&regroup});
  put(17, {&start});
  put(18, {&yes});
  put(19, {&backToMenu, &pauseToMenu});
  // Rows 20 and 21 have no label here; an empty or absent row keeps the current string, "Time" and
  // "Difficulty" at first.
  if (const std::string* v = row(20)) timerString = *v;
  if (const std::string* v = row(21)) difficultyString = *v;
  // The label's own text is the fallback, so a table without this row writes back what is already
  // shown.
  if (spread) spread->text = TextOf("spread", spread->text);
  for (auto [label, key] : {std::pair{&leavePuzzle, "leavePuzzle"}, std::pair{&continueLater, "continueLater"},
                            std::pair{&abandon, "abandon"}}) {
    if (*label) (*label)->text = TextOf(key, (*label)->text);
  }
  // Row 3 serves twice: it is also the text of the tutorialAlert label.
  if (const std::string* v = row(3)) tutorialSortString = *v;
  tutorialSpreadString = TextOf("tutorialSpread", tutorialSpreadString);
}

}  // namespace jig
