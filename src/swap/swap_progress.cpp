/*
 * Turns a puzzle's state into one line of text and back: Capture reads the group, Format writes
 * the record and Parse reads it strictly. The order of the numbers in Format and Parse must stay
 * the same, as nothing in the text names them.
 */
#include "swap/swap_progress.h"

#include <charconv>

#include "swap/puzzle_single_piece.h"
#include "swap/puzzles_group.h"

namespace jig {
namespace {

constexpr std::string_view kVersion = "s1";

// Reads a whole number in 0..max followed by `end` (or the end of the text when end is '\0').
bool TakeNumber(std::string_view& text, char end, int max, int& out) {
  // from_chars accepts a minus sign, hence the check below zero, and reports a number too large
  // for int as an error.
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  if (ec != std::errc() || p == text.data() || out < 0 || out > max) return false;
  text.remove_prefix(static_cast<size_t>(p - text.data()));
  if (end == '\0') return text.empty();
  if (text.empty() || text.front() != end) return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

SwapProgress SwapProgress::Capture(const PuzzlesGroup& group, int seconds) {
  SwapProgress p;
  for (const auto* list : {&group.puzzlesInGroup, &group.puzzlesInGroupReversed}) {
    for (const Ref<PuzzleSinglePiece>& piece : *list) {
      // A piece that is gone adds no cell, which leaves fewer cells than the group has entries,
      // and PuzzlesGroup::Restore refuses such a list.
      if (piece) p.cells.push_back(piece->currentGridPos);
    }
  }
  p.swapsMade = group.swapsMade;
  p.hintsUsed = group.hintsUsed;
  p.hintsLeft = group.hintsCount;
  p.seconds = seconds;
  return p;
}

std::string SwapProgress::Format() const {
  std::string text(kVersion);
  // Three swaps, one hint used, one left, 95 seconds and two cells give "s1;3;1;1;95;0,1 0,0".
  for (int v : {swapsMade, hintsUsed, hintsLeft, seconds}) text += ";" + std::to_string(v);
  text += ";";
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) text += ' ';
    text += std::to_string(cells[i].x) + "," + std::to_string(cells[i].y);
  }
  return text;
}

std::optional<SwapProgress> SwapProgress::Parse(std::string_view text) {
  constexpr int kMaxCount = 1 << 30;
  constexpr int kMaxCell = 64;
  if (text.substr(0, kVersion.size()) != kVersion || text.size() <= kVersion.size() || text[kVersion.size()] != ';') {
    return std::nullopt;
  }
  text.remove_prefix(kVersion.size() + 1);
  SwapProgress p;
  for (int* v : {&p.swapsMade, &p.hintsUsed, &p.hintsLeft, &p.seconds}) {
    if (!TakeNumber(text, ';', kMaxCount, *v)) return std::nullopt;
  }
  while (!text.empty()) {
    Vec2i cell;
    if (!TakeNumber(text, ',', kMaxCell, cell.x)) return std::nullopt;
    const size_t space = text.find(' ');
    // For the last cell there is no space, and substr with npos takes all the rest.
    std::string_view y = text.substr(0, space);
    if (!TakeNumber(y, '\0', kMaxCell, cell.y)) return std::nullopt;
    p.cells.push_back(cell);
    text = space == std::string_view::npos ? std::string_view{} : text.substr(space + 1);
    if (space != std::string_view::npos && text.empty()) return std::nullopt;  // a trailing space
  }
  // Format writes a record without cells when the group is empty; it is refused here.
  if (p.cells.empty()) return std::nullopt;
  return p;
}

}  // namespace jig
