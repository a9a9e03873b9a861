/*
 * Keeps the swaps as two stacks with the newest step at the back; undo and redo share Exchange,
 * which trades the cells and moves the step to the other stack.
 */
#include "swap/swap_history.h"

#include "swap/puzzle_single_piece.h"

namespace jig {

void SwapHistory::Record(PuzzleSinglePiece& moved, PuzzleSinglePiece& target) {
  undo.push_back({&moved, &target});
  if (undo.size() > kMaxSteps) undo.pop_front();
  // Steps taken back earlier no longer fit the arrangement after a new swap.
  redo.clear();
}

void SwapHistory::Clear() {
  undo.clear();
  redo.clear();
}

std::optional<SwapHistory::Pair> SwapHistory::Undo() { return Exchange(undo, redo); }
std::optional<SwapHistory::Pair> SwapHistory::Redo() { return Exchange(redo, undo); }

std::optional<SwapHistory::Pair> SwapHistory::Exchange(std::deque<Step>& from, std::deque<Step>& to) {
  if (from.empty()) return std::nullopt;
  const Step step = from.back();
  if (!step.a || !step.b) {  // the puzzle is gone: nothing left to take back
    from.clear();
    return std::nullopt;
  }
  // Refuses before the pop, so the step is still there when the drag ends.
  if (step.a->isDragging || step.b->isDragging) return std::nullopt;
  from.pop_back();
  step.a->ExchangeCells(*step.b);
  to.push_back(step);
  return Pair{step.a.Get(), step.b.Get()};
}

}  // namespace jig
