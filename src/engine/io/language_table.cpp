/*
 * Turns the text of the language table into rows looked up by key, and fills numbered placeholders
 * in a pattern. Parse cuts the text into rows and then cells, cleans each cell and stores a row
 * under its first cell. ColumnOf gives the column number that Find takes, and Find answers null
 * where there is no text. FormatText works on its own, without a table.
 */
#include "engine/io/language_table.h"

#include <cctype>

namespace jig {

// The pieces are views into `text`, which must outlive them. "a||b" gives "a", "", "b", or just
// "a", "b" with dropEmpty; empty text gives one empty piece, or none.
std::vector<std::string_view> SplitTableText(std::string_view text, char separator, bool dropEmpty) {
  std::vector<std::string_view> pieces;
  size_t from = 0;
  while (true) {
    const size_t at = text.find(separator, from);
    const std::string_view piece = text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
    if (!dropEmpty || !piece.empty()) pieces.push_back(piece);
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  return pieces;
}

std::string CleanTableCell(std::string_view cell) {
  std::string_view v = TrimTableText(cell);
  // A lone quote has no first-and-last pair to lose: it reads as empty.
  if (!v.empty() && v.front() == '"') v = v.size() >= 2 ? v.substr(1, v.size() - 2) : std::string_view{};
  if (!v.empty() && v.back() == '"') v.remove_suffix(1);
  return std::string(v);
}

LanguageTable LanguageTable::Parse(std::string_view text) {
  LanguageTable table;
  const std::vector<std::string_view> lines = SplitTableText(text, '|', true);
  if (lines.empty()) return table;
  // Empty header cells are kept, because a cell's position is its column number.
  for (std::string_view cell : SplitTableText(lines[0], '\t', false)) table.header.push_back(CleanTableCell(cell));
  for (size_t k = 1; k < lines.size(); ++k) {
    std::vector<std::string> cells;
    for (std::string_view cell : SplitTableText(lines[k], '\t', false)) cells.push_back(CleanTableCell(cell));
    // A line break after the last "|" forms a row whose only cell trims to nothing; it ends here.
    if (cells.empty() || cells[0].empty()) continue;
    // The first row of a key holds; a repeated key is a translator's slip, not a second text.
    if (table.rows.emplace(cells[0], cells).second) table.keys.push_back(cells[0]);
  }
  return table;
}

int LanguageTable::ColumnOf(Language language) const {
  for (size_t i = 0; i < header.size(); ++i) {
    // A cell that names no language gives an empty optional, which equals no Language value.
    if (LanguageFromName(header[i]) == language) return static_cast<int>(i);
  }
  return -1;
}

std::vector<Language> LanguageTable::Languages() const {
  std::vector<Language> out;
  for (const std::string& cell : header) {
    if (auto language = LanguageFromName(cell)) out.push_back(*language);
  }
  return out;
}

const std::string* LanguageTable::Find(std::string_view key, int column) const {
  const auto it = rows.find(std::string(key));
  // Rows keep their own length and may be shorter than the header. The -1 of ColumnOf also ends
  // here.
  if (it == rows.end() || column < 0 || static_cast<size_t>(column) >= it->second.size()) return nullptr;
  const std::string& cell = it->second[static_cast<size_t>(column)];
  // The pointer leads into the table, so it must not outlive it.
  return cell.empty() ? nullptr : &cell;
}

std::string_view LanguageTable::Note(std::string_view key) const {
  const auto it = rows.find(std::string(key));
  return it == rows.end() || it->second.size() < 2 ? std::string_view{} : std::string_view(it->second[1]);
}

std::string FormatText(std::string_view pattern, std::span<const std::string> args) {
  std::string out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A placeholder is exactly one digit in braces: "{1}" takes args[1], while "{12}" is copied as
    // written.
    if (pattern[i] == '{' && i + 2 < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[i + 1])) &&
        pattern[i + 2] == '}') {
      const size_t n = static_cast<size_t>(pattern[i + 1] - '0');
      if (n < args.size()) {
        out += args[n];
        // Together with the loop's own step this passes the three characters; the inserted text is
        // not searched for placeholders.
        i += 2;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

std::string_view TrimTableText(std::string_view s) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace jig
