/*
 * Deals the pieces of a swap puzzle among their cells, then follows the play and keeps its score.
 * Initialize fills the two piece lists, a reshuffle deals new cells and restarts the score, and
 * Restore can lay a saved arrangement over that. A finished swap arrives through OnSwappedHandler,
 * which tells hints from player moves and then calls Recount, while undo, redo and Restore call
 * Recount themselves. Completion, effects, sound and the onArranged callback all come from
 * Recount. The upright and turned lists stay separate throughout, because a swap between the two
 * kinds is refused.
 */
#include "swap/puzzles_group.h"

#include <algorithm>
#include <array>
#include <deque>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/keyboard.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "shared/global_game_events.h"
#include "swap/puzzle_single_piece.h"
#include "swap/swap_par.h"

namespace jig {

void PuzzlesGroup::Initialize(Vec2i size) {
  gridSize = size;
  puzzlesSwappedLeft = size.x * size.y;
  // At least one row, because the cell labels below divide by it.
  const int rows = size.y > 0 ? size.y : 1;
  Transform& parent = GetTransform();
  for (int k = 0; k < parent.ChildCount(); ++k) {
    SceneObject& child = parent.Child(k)->Object();
    auto* piece = child.GetComponent<PuzzleSinglePiece>();
    if (!piece) continue;
    const bool turned = child.GetTransform().LocalRotation().z != 0;
    // The child index alone decides the home cell, and x runs fastest, from 0 to size.y - 1. With
    // size.y = 4, child 5 gets {5 % 4, 5 / 4} = {1, 1}. The order of the children under the parent
    // must therefore match the grid, and a child without a piece still uses up its index.
    piece->Initialize({k % rows, k / rows}, turned);
    piece->OnSwapped.Add(this, [this](PuzzleSinglePiece* a, PuzzleSinglePiece* b) { OnSwappedHandler(a, b); });
    (turned ? puzzlesInGroupReversed : puzzlesInGroup).push_back(piece);
  }
  ShowHints();
}

// Gives each piece a cell from the same list by sorting the occupied cells on random keys and
// dealing them out in list order. All slots are copied before the first piece moves, since the
// second loop overwrites the positions and cells they come from.
void PuzzlesGroup::ShufflePass(const std::vector<Ref<PuzzleSinglePiece>>& list) {
  struct Slot {
    std::pair<uint64_t, uint64_t> key;
    Vec3 position;
    Vec2i cell;
  };
  Random& random = GetWorld().GetRandom();
  std::vector<Slot> slots;
  slots.reserve(list.size());
  for (const Ref<PuzzleSinglePiece>& piece : list) {
    if (!piece) continue;
    slots.push_back({random.Key128(), piece->GetTransform().Position(), piece->currentGridPos});
  }
  std::stable_sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) { return a.key < b.key; });
  std::deque<Slot> queue(slots.begin(), slots.end());

  for (const Ref<PuzzleSinglePiece>& ref : list) {
    PuzzleSinglePiece* piece = ref.Get();
    if (!piece || queue.empty()) continue;
    Slot slot = queue.front();
    queue.pop_front();
    // A slot that would leave the piece where it is goes to the back once; the next one is taken
    // as it comes (it is the same slot again when it was the last one).
    if (slot.cell == piece->currentGridPos) {
      // With pieces A, B, C on cells 0, 1, 2 and the queue 0, 2, 1, A defers 0 and takes 2, B
      // defers 1 and takes 0, and C takes 1. Only the last piece can end up keeping its cell, when
      // its own slot is the single one left.
      queue.push_back(slot);
      slot = queue.front();
      queue.pop_front();
    }
    piece->GetTransform().SetPosition(slot.position);
    piece->currentWorldPos = {slot.position.x, slot.position.y};
    // Position, currentWorldPos and currentGridPos must change together: swaps, hints and Restore
    // look pieces up by the cell, while the resting place is read from currentWorldPos.
    piece->currentGridPos = slot.cell;
  }
}

void PuzzlesGroup::SimpleReshuffle() {
  ShufflePass(puzzlesInGroup);
  StartScore();
}

void PuzzlesGroup::ReShuffleTriangles() {
  ShufflePass(puzzlesInGroup);
  ShufflePass(puzzlesInGroupReversed);
  StartScore();
}

// Forgets the old steps, which belong to the arrangement before the shuffle, and adds up the par
// of both lists. A cycle of three upright pieces and a pair of turned ones give 2 + 1 = 3.
void PuzzlesGroup::StartScore() {
  history.Clear();
  // Upright and turned pieces never trade places, so each list is its own permutation.
  par = 0;
  for (const auto* list : {&puzzlesInGroup, &puzzlesInGroupReversed}) {
    std::vector<Vec2i> home, current;
    for (const Ref<PuzzleSinglePiece>& p : *list) {
      if (!p || p->IsInRightPlace()) continue;
      home.push_back(p->initialGridPos);
      current.push_back(p->currentGridPos);
    }
    par += SwapPar(home, current);
  }
  swapsMade = 0;
  hintsUsed = 0;
  hintSwaps.clear();
}

void PuzzlesGroup::OnSwappedHandler(PuzzleSinglePiece* first, PuzzleSinglePiece* second) {
  // The moved piece identifies a hint's swap, because the event carries only the two pieces. The
  // entry is erased once matched, so a later swap of that piece counts as the player's.
  const auto hint = std::find_if(hintSwaps.begin(), hintSwaps.end(),
                                 [first](const Ref<PuzzleSinglePiece>& p) { return p.Get() == first; });
  if (hint != hintSwaps.end()) {
    hintSwaps.erase(hint);
    history.Clear();  // a hint is paid for: it and what came before stay
  } else if (first != second) {
    ++swapsMade;
    if (first && second) history.Record(*first, *second);
  }
  // Comes after the counting and recording, so onArranged sees the new swapsMade and history.
  Recount(first, second);
}

bool PuzzlesGroup::Solved() const {
  for (const auto* list : {&puzzlesInGroup, &puzzlesInGroupReversed}) {
    for (const Ref<PuzzleSinglePiece>& p : *list) {
      if (p && !p->IsInRightPlace()) return false;
    }
  }
  return true;
}

bool PuzzlesGroup::Undo() {
  if (Solved()) return false;
  const auto pair = history.Undo();
  if (pair) Recount(pair->first, pair->second);
  return pair.has_value();
}

bool PuzzlesGroup::Redo() {
  if (Solved()) return false;
  const auto pair = history.Redo();
  if (pair) Recount(pair->first, pair->second);
  return pair.has_value();
}

// Works in two passes: the first only compares, so a refusal leaves the pieces untouched, and the
// second moves them.
bool PuzzlesGroup::Restore(const std::vector<Vec2i>& cells, int swaps, int hints, int hintsLeft) {
  const std::array<std::vector<Ref<PuzzleSinglePiece>>*, 2> lists{&puzzlesInGroup, &puzzlesInGroupReversed};
  if (cells.size() != puzzlesInGroup.size() + puzzlesInGroupReversed.size()) return false;
  // Each list keeps its own cells: the saved ones must be exactly the cells its pieces lie on now.
  size_t at = 0;
  for (const auto* list : lists) {
    // The saved cells hold the upright list first and the turned one after it, and `at` marks
    // where the current slice begins. The size check above keeps both slices in range.
    std::vector<Vec2i> now, saved(cells.begin() + static_cast<std::ptrdiff_t>(at),
                                  cells.begin() + static_cast<std::ptrdiff_t>(at + list->size()));
    for (const Ref<PuzzleSinglePiece>& p : *list) {
      if (!p) return false;
      now.push_back(p->currentGridPos);
    }
    const auto less = [](Vec2i a, Vec2i b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
    std::sort(now.begin(), now.end(), less);
    std::sort(saved.begin(), saved.end(), less);
    // After sorting, equal lists mean the same set of cells whatever the order of the pieces, and
    // a repeated cell would lie next to its twin.
    if (now != saved || std::adjacent_find(saved.begin(), saved.end()) != saved.end()) return false;
    at += list->size();
  }
  at = 0;
  for (auto* list : lists) {
    for (const Ref<PuzzleSinglePiece>& piece : *list) {
      // Settles one piece at a time by trading with whoever holds its target. With A, B, C on
      // cells 0, 1, 2 and saved cells 2, 0, 1, A trades with C, then B trades with C, and C is
      // left on 1. Pieces already settled are not disturbed, since no two targets are equal.
      const Vec2i target = cells[at++];
      for (const Ref<PuzzleSinglePiece>& other : *list) {
        if (other->currentGridPos == target) {
          if (other.Get() != piece.Get()) piece->ExchangeCells(*other);
          break;
        }
      }
    }
  }
  history.Clear();
  hintSwaps.clear();
  swapsMade = std::max(0, swaps);
  hintsUsed = std::max(0, hints);
  hintsCount = std::max(0, hintsLeft);
  ShowHints();
  // Without pieces to report there is no effect or sound, but a solved arrangement still raises
  // completion and onArranged still runs.
  Recount(nullptr, nullptr);
  return true;
}

void PuzzlesGroup::OnUpdate() {
  const Keyboard& keys = Keyboard::Of(GetWorld());
  if (keys.Pressed("ctrl+z")) Undo();
  if (keys.Pressed("ctrl+shift+z") || keys.Pressed("ctrl+y")) Redo();
  // Read after the keys, so the buttons already reflect an undo or redo made in this frame.
  const bool open = !Solved();
  if (undoButton) undoButton->interactable = open && history.UndoSteps() > 0;
  if (redoButton) redoButton->interactable = open && history.RedoSteps() > 0;
}

void PuzzlesGroup::Recount(PuzzleSinglePiece* first, PuzzleSinglePiece* second) {
  // Counted afresh instead of adjusted, because an undo can take pieces off their home cells
  // again. With 12 pieces and 5 of them placed, 7 are left.
  puzzlesSwappedLeft = static_cast<int>(puzzlesInGroup.size() + puzzlesInGroupReversed.size());
  for (const Ref<PuzzleSinglePiece>& p : puzzlesInGroup) {
    if (p && p->IsInRightPlace()) --puzzlesSwappedLeft;
  }
  if (!puzzlesInGroupReversed.empty()) {
    for (const Ref<PuzzleSinglePiece>& p : puzzlesInGroupReversed) {
      if (p && p->IsInRightPlace()) --puzzlesSwappedLeft;
    }
  }
  if (puzzlesSwappedLeft <= 0) {
    // The solved picture is shown whole, without the marks of its pieces.
    for (const auto* list : {&puzzlesInGroup, &puzzlesInGroupReversed}) {
      for (const Ref<PuzzleSinglePiece>& p : *list) {
        if (p) p->ClearMarks();
      }
    }
    if (GlobalGameEvents::OnPuzzleCompleted.HasListeners()) GlobalGameEvents::OnPuzzleCompleted.Raise();
    Log::Info("game win!");
  }
  if (particles) {
    if (first && first->IsInRightPlace()) SpawnParticlesAt(*first);
    // A piece placed on the cell it already held reports itself twice; it gets one effect.
    if (second && second != first && second->IsInRightPlace()) SpawnParticlesAt(*second);
  }
  // One sound for the whole swap, even when both pieces came home.
  const bool anyPlaced = (first && first->IsInRightPlace()) || (second && second->IsInRightPlace());
  if (anyPlaced && placedSound) placedSound->Play();
  if (onArranged) onArranged();
}

// Needs `particles` to be set, which Recount checks before calling. The copy is put one unit lower
// in z than the piece.
void PuzzlesGroup::SpawnParticlesAt(const PuzzleSinglePiece& piece) {
  const Vec3 at = piece.GetTransform().Position() - Vec3{0, 0, 1};
  SceneObject* effect = GetWorld().Clone(*particles, at, Quat::Identity());
  // The template may be kept hidden in the scene; its copies are what the player sees.
  if (effect) effect->SetActive(true);
}

// Draws nothing at random: it takes the first unplaced piece in list order, upright ones before
// turned ones, and swaps it with the piece on its home cell.
void PuzzlesGroup::MoveRandomPuzzlePieceToRightPlace() {
  if (hintsCount <= 0) return;
  const std::vector<Ref<PuzzleSinglePiece>>* list = nullptr;
  PuzzleSinglePiece* piece = nullptr;
  for (const auto* candidates : {&puzzlesInGroup, &puzzlesInGroupReversed}) {
    for (const Ref<PuzzleSinglePiece>& p : *candidates) {
      if (p && !p->IsInRightPlace()) {
        piece = p.Get();
        break;
      }
    }
    if (piece) {
      list = candidates;
      break;
    }
  }
  if (!piece) return;
  PuzzleSinglePiece* occupant = nullptr;
  // Searches only the piece's own list, as a swap with the other orientation would be refused. The
  // occupant can be the piece itself, when the shuffle left it at home unplaced; swapping it with
  // itself then places it.
  for (const Ref<PuzzleSinglePiece>& p : *list) {
    if (p && p->currentGridPos == piece->initialGridPos) {
      occupant = p.Get();
      break;
    }
  }
  // Shuffles keep every home cell of a list occupied by a piece of that list; should that ever
  // not hold, the hint is not spent on a swap it cannot make.
  if (!occupant) return;
  // Noted before Swap is called, so that OnSwapped finds the entry however soon it is raised.
  hintSwaps.push_back(piece);
  if (!piece->Swap(*occupant, false)) {
    // A refused swap must not leave its entry behind, or the player's next swap of this piece
    // would pass for a hint.
    hintSwaps.pop_back();
  } else {
    piece->ShowHintMark();
  }
  --hintsCount;
  ++hintsUsed;
  ShowHints();
}

void PuzzlesGroup::ShowHints() {
  if (hintsCountText) hintsCountText->text = std::to_string(hintsCount);
}

void PuzzlesGroup::OnDestroy() {
  for (auto* list : {&puzzlesInGroup, &puzzlesInGroupReversed}) {
    for (const Ref<PuzzleSinglePiece>& p : *list) {
      // The listener holds a bare pointer to this group, so it must not stay on pieces that
      // outlive the group.
      if (p) p->OnSwapped.Remove(this);
    }
  }
}

void PuzzlesGroup::Describe(Inspector& in) {
  in.Field("gridSize", gridSize);
  in.Field("puzzlesInGroup", puzzlesInGroup);
  in.Field("puzzlesInGroupReversed", puzzlesInGroupReversed);
  in.Field("hintsCountText", hintsCountText);
  in.Field("particles", particles);
  in.Field("puzzlesSwappedLeft", puzzlesSwappedLeft);
  in.Field("hintsCount", hintsCount);
  in.Field("par", par);
  in.Field("swapsMade", swapsMade);
  in.Field("hintsUsed", hintsUsed);
  in.Field("placedSound", placedSound);
}

}  // namespace jig
