// LanguageManager: the classic jigsaw's interface texts, on the object "Controller". On its first
// frame it picks the language table's column named after the device language (column 2 when none
// is), writes rows 1..19 into the panel labels and keeps rows 20 and 21 as timerString and
// difficultyString for the completion text. The device language is the player's language of the
// game's Translations (the options' choice, else the device's); a new choice reads the table again.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace jig {

class Text;

class LanguageManager final : public Component {
  JIG_COMPONENT(LanguageManager)

 public:
  void Describe(Inspector& in) override;
  void OnStart() override;
  void OnUpdate() override;

  // The language table's text; empty optional: none assigned.
  std::optional<std::string> languageSheetCSV;
  std::string lang;
  int langIndex = 2;
  std::vector<std::string> stringList;
  // The first cell of every row, the row's key ("connectInternet"), in the order of stringList.
  std::vector<std::string> rowKeys;
  std::string timerString = "Time";
  std::string difficultyString = "Difficulty";
  // The 30 s tip: it names SORT on smaller puzzles and SPREAD on large ones.
  std::string tutorialSortString = "Too many pieces? Open the menu below to sort them.";
  std::string tutorialSpreadString = "Too many pieces? Open the menu below and tap SPREAD to lay them all out.";

  Ref<Text> play, areYouSure, tutorialAlert, cancel, sort, complete, connectInternet1, connectInternet2, download, easy,
      med, adv, hard, epic, guide, preview, regroup, start, yes, backToMenu, pauseToMenu, spread;
  // The leave pop-up: its question and its two choices (rows by key).
  Ref<Text> leavePuzzle, continueLater, abandon;

  void ReadCSVFile();
  void SetLanguage();
  // The chosen language's text of the row whose first cell is `key` (rows past 21 are found this
  // way); `fallback` when the table has no such row or its cell is empty.
  std::string TextOf(std::string_view key, std::string_view fallback) const;

  // The cell value rule of the table: trimmed, one leading quote taken with the last character, a
  // trailing quote dropped.
  static std::string CleanCell(std::string_view cell);
  // Splits at every `separator`; empty pieces kept unless `dropEmpty`.
  static std::vector<std::string_view> Split(std::string_view text, char separator, bool dropEmpty);

 private:
  // The device language's name upper-cased (settings "device.language" first, then the locale).
  std::string DeviceLanguage() const;
  int readVersion = -1;
};

}  // namespace jig
