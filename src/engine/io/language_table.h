// LanguageTable: the game's one table of player-visible texts (assets/Text/languages.txt). Rows are
// separated by "|", cells by tabs; row 0 names the language of each column; column 0 of every other
// row is the text's key, column 1 a note for translators. Cell values are trimmed, and a value in
// double quotes loses them. A translator edits this one file; code finds a text by its key.
//   LanguageTable table = LanguageTable::Parse(text);
//   const std::string* play = table.Find("play", table.ColumnOf(Language::German));
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/io/system_language.h"

namespace jig {

// Splits at every `separator`; empty pieces are kept unless `dropEmpty`.
std::vector<std::string_view> SplitTableText(std::string_view text, char separator, bool dropEmpty);
// Trimmed; a leading quote goes with the last character, then a trailing quote goes.
std::string CleanTableCell(std::string_view cell);
// `s` without its leading and trailing white space.
std::string_view TrimTableText(std::string_view s);

class LanguageTable {
 public:
  static LanguageTable Parse(std::string_view text);

  // The column headed by the language's name (any letter case); -1 when none is.
  int ColumnOf(Language language) const;
  // The languages the header names, in column order.
  std::vector<Language> Languages() const;
  // The cell of the row keyed `key` at `column`; null when the key, the cell or its text is missing.
  const std::string* Find(std::string_view key, int column) const;
  // Every key, in row order.
  const std::vector<std::string>& Keys() const { return keys; }
  // The translator's note of a row ("" when none).
  std::string_view Note(std::string_view key) const;

 private:
  std::vector<std::string> header;
  std::vector<std::string> keys;
  std::unordered_map<std::string, std::vector<std::string>> rows;
};

// "{0}", "{1}", … replaced by the arguments, so each language orders words and units its own way;
// a placeholder without an argument stays as written.
std::string FormatText(std::string_view pattern, std::span<const std::string> args);

}  // namespace jig
