// PuzzlesGroup: the manager of all pieces of one swap puzzle, on the grid's puzzleParent whose
// children are the pieces. It labels the pieces with their home cells, keeps the upright and the
// turned ones apart, shuffles each kind among its own cells, recounts the unplaced pieces after
// every finished swap (raising GlobalGameEvents::OnPuzzleCompleted when none is left) and runs the
// level's two hints. It also keeps the score: the level's par (the least swaps that solve the
// shuffle) and the swaps used, where a hint counts as one swap and putting a piece back down on its
// own cell counts as none. The hint label, the placement effect and its sound are set by the scene.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "swap/swap_history.h"

namespace jig {

class AudioSource;
class Button;
class PuzzleSinglePiece;
class Text;

class PuzzlesGroup final : public Component {
  JIG_COMPONENT(PuzzlesGroup)

 public:
  Vec2i gridSize;
  std::vector<Ref<PuzzleSinglePiece>> puzzlesInGroup;
  std::vector<Ref<PuzzleSinglePiece>> puzzlesInGroupReversed;
  Ref<Text> hintsCountText;
  Ref<SceneObject> particles;
  int puzzlesSwappedLeft = 0;
  int hintsCount = 2;
  // The score: par of the latest shuffle, and the swaps the player made since it (hints apart).
  int par = 0;
  int swapsMade = 0;
  int hintsUsed = 0;
  int MovesUsed() const { return swapsMade + hintsUsed; }
  // Played once for each swap that places at least one piece (scene content; may be none).
  Ref<AudioSource> placedSound;
  // Called after every change of the arrangement (a swap, an undo or redo, a hint): a puzzle that
  // is kept to continue later saves itself here.
  std::function<void()> onArranged;

  void Initialize(Vec2i gridSize);
  void SimpleReshuffle();
  void ReShuffleTriangles();
  void MoveRandomPuzzlePieceToRightPlace();
  void OnSwappedHandler(PuzzleSinglePiece* first, PuzzleSinglePiece* second);
  // Takes the player's last swap back or does it again (Ctrl+Z; Ctrl+Shift+Z or Ctrl+Y); refused
  // once the puzzle is solved. The moves used stay counted.
  bool Undo();
  bool Redo();
  bool Solved() const;
  // Lays the pieces on the cells of a saved arrangement (SwapProgress::cells) at once and takes its
  // swaps and hints; par stays that of the shuffle. False, with nothing changed, when the cells do
  // not fit these pieces (another grid, a turned piece on an upright one's cell, a cell twice).
  bool Restore(const std::vector<Vec2i>& cells, int swaps, int hints, int hintsLeft);
  const SwapHistory& History() const { return history; }
  // The bar's buttons, live only while there is a step to take.
  Ref<Button> undoButton, redoButton;

  void OnUpdate() override;

  void OnDestroy() override;
  void Describe(Inspector& in) override;

 private:
  void ShufflePass(const std::vector<Ref<PuzzleSinglePiece>>& list);
  void ShowHints();
  // Par of the pieces where they lie now; the score starts again from it.
  void StartScore();
  // Pieces a hint has sent on their swap: its OnSwapped is the hint's, not a player's swap.
  std::vector<Ref<PuzzleSinglePiece>> hintSwaps;
  SwapHistory history;
  // Counts what is left to place and answers the swap (completion, effects, sound).
  void Recount(PuzzleSinglePiece* first, PuzzleSinglePiece* second);
  void SpawnParticlesAt(const PuzzleSinglePiece& piece);
};

}  // namespace jig
