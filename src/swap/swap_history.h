// SwapHistory: the player's swaps in one swap puzzle, for undo and redo. A step is one swap of two
// pieces' cells; taking it back or again exchanges the cells at once and marks each piece placed
// exactly when it is home. Hints are paid for and never undone: a hint forgets the history.
//   history.Record(*moved, *target);   if (history.Undo()) group.Recount(a, b);
#pragma once
#include <deque>
#include <optional>
#include <utility>

#include "engine/core/handle.h"

namespace jig {

class PuzzleSinglePiece;

class SwapHistory {
 public:
  static constexpr size_t kMaxSteps = 500;
  using Pair = std::pair<PuzzleSinglePiece*, PuzzleSinglePiece*>;

  void Record(PuzzleSinglePiece& moved, PuzzleSinglePiece& target);
  void Clear();
  // The pieces exchanged back (or again); none when there is no step or a piece is gone or held.
  std::optional<Pair> Undo();
  std::optional<Pair> Redo();
  size_t UndoSteps() const { return undo.size(); }
  size_t RedoSteps() const { return redo.size(); }

 private:
  struct Step {
    Ref<PuzzleSinglePiece> a, b;
  };
  static std::optional<Pair> Exchange(std::deque<Step>& from, std::deque<Step>& to);
  std::deque<Step> undo, redo;
};

}  // namespace jig
