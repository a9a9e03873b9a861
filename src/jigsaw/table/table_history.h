// TableHistory: undo and redo for a jigsaw table, on the object "Controller" beside MovePieces. A step
// is one drop (a piece or a whole group, with the joins and placements it caused) or one help; the
// history keeps the table as it was before each step, as values (positions, groups, placed), and an
// undo lays that back exactly, regrouping and unplacing pieces. Completion, coins and records are
// never undone: once the puzzle is complete the history refuses. Ctrl+Z undoes, Ctrl+Shift+Z or
// Ctrl+Y redoes.
//   history->BeginStep(); ...move pieces...; history->EndStep();   history->Undo();
#pragma once
#include <map>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace jig {

class AttachPieces;
class Button;
class MovePieces;

// The table as values, pieces in row-major order (index = row × columns + column).
struct TableSnapshot {
  std::vector<Vec3> positions;  // world positions
  std::vector<int> groups;      // group number per piece, -1 alone
  std::vector<uint8_t> placed;  // 1 once on the board
  bool operator==(const TableSnapshot&) const = default;
  // Whether the two differ in more than depths (a pick that never moved lifts a piece, no more).
  bool DiffersBeyondDepth(const TableSnapshot& other) const;
};

TableSnapshot CaptureTable(const AttachPieces& attach);
// Lays the snapshot onto the table it was captured from: groups rebuilt, placed pieces back home,
// loose ones (unplaced again if need be) at their positions with their shadows.
void RestoreTable(AttachPieces& attach, const TableSnapshot& snapshot);

class TableHistory final : public Component {
  JIG_COMPONENT(TableHistory)

 public:
  static constexpr size_t kMaxSteps = 500;

  Ref<MovePieces> movePieces;  // unset: the sibling MovePieces
  // The bar's buttons, live only while there is a step to take.
  Ref<Button> undoButton, redoButton;

  void OnUpdate() override;
  void Describe(Inspector& in) override;

  // A step that may change the table starts: the table as it is now is what an undo brings back.
  void BeginStep();
  // The step has ended (`settlesAt`: the game time its glides end; no undo before then). A step that
  // changed nothing but depths is forgotten.
  void EndStep(float settlesAt = 0);
  // A whole step at once, from the table as it was before it.
  void RecordStep(TableSnapshot before, float settlesAt = 0);

  bool CanUndo() const;
  bool CanRedo() const;
  bool Undo();
  bool Redo();
  // A new table (a new puzzle or a resume): no history.
  void Clear();
  // The steps as bytes, ending at the table as it is now (kept with the puzzle's save).
  std::vector<uint8_t> Saved() const;
  // Takes up the steps saved with the table now laid out (a resume); false, and no history, when
  // the bytes do not fit this table.
  bool Resume(std::span<const uint8_t> bytes);

  size_t UndoSteps() const { return undo.size(); }
  size_t RedoSteps() const { return redo.size(); }
  // Counts undos and redos, so a mode that saves or indexes the table sees it changed.
  int revision = 0;

 private:
  AttachPieces* Table() const;
  MovePieces* Hand() const;
  bool Ready() const;
  // Lays `to` onto the table and pushes the table as it was onto `from`'s opposite.
  bool Step(std::deque<TableSnapshot>& from, std::deque<TableSnapshot>& to);

  std::deque<TableSnapshot> undo, redo;
  std::optional<TableSnapshot> pending;  // BeginStep's table until EndStep
  float settled = 0;
};

// Puts `piece` at `position`, inside the group numbered `group` under `root` (made on first use and
// placed at the first member's position); group -1 leaves it loose. Saves and undo rebuild groups so.
void PlaceInGroup(World& world, Transform& root, std::map<int, Transform*>& groups, Transform& piece, int group,
                  Vec3 position);

}  // namespace jig
