/*
 * Keeps undo and redo stacks of whole-table snapshots and lays them back onto the pieces. A caller
 * brackets a move with BeginStep and EndStep, or hands a finished step to RecordStep; the newest
 * snapshot sits at the back of its stack. Undo and Redo both go through Step, which swaps the
 * current table for a stored one, and are refused while a piece is held, glides are running or the
 * puzzle is complete. Groups are stored as numbers, not objects, so a restore builds new group
 * objects.
 */
#include "jigsaw/table/table_history.h"

#include <map>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/keyboard.h"
#include "engine/ui/button.h"
#include "jigsaw/table/attach_pieces.h"
#include "jigsaw/table/jigsaw_names.h"
#include "jigsaw/table/move_pieces.h"
#include "jigsaw/table/table_history_bytes.h"

namespace jig {
namespace {

// A group is recognised only by its object's name, so a piece directly under the root gives null.
Transform* GroupParent(SceneObject& piece) {
  Transform* parent = piece.GetTransform().Parent();
  return parent && parent->Object().Name() == kGroupName ? parent : nullptr;
}

// Visits pieces row by row, though piecesArray is indexed [column][row]. With 4 columns, row 2,
// column 1 has index 9. Empty references are skipped without shifting the indices of the rest.
template <typename Fn>
void ForEachPiece(const AttachPieces& attach, Fn&& fn) {
  for (int i = 0; i < attach.puzzleHeight; ++i) {
    for (int k = 0; k < attach.puzzleWidth; ++k) {
      if (SceneObject* piece = attach.piecesArray[k][i].Get()) fn(*piece, static_cast<size_t>(i) * attach.puzzleWidth + k);
    }
  }
}

}  // namespace

// The size check comes first because the loop indexes both lists. Coordinates are compared
// exactly, so any sideways move counts as a change.
bool TableSnapshot::DiffersBeyondDepth(const TableSnapshot& other) const {
  if (groups != other.groups || placed != other.placed || positions.size() != other.positions.size()) return true;
  for (size_t n = 0; n < positions.size(); ++n) {
    if (positions[n].x != other.positions[n].x || positions[n].y != other.positions[n].y) return true;
  }
  return false;
}

TableSnapshot CaptureTable(const AttachPieces& attach) {
  TableSnapshot s;
  const size_t n = static_cast<size_t>(attach.puzzleWidth) * attach.puzzleHeight;
  s.positions.resize(n);
  s.groups.assign(n, -1);
  s.placed.assign(n, 0);
  // Groups are numbered in the order their first piece comes, so equal tables capture alike.
  std::map<const Transform*, int> numbers;
  ForEachPiece(attach, [&](SceneObject& piece, size_t index) {
    s.positions[index] = piece.GetTransform().Position();
    s.placed[index] = piece.CompareTag(kTagPlacedPiece) ? 1 : 0;
    // emplace leaves an existing entry alone and returns it, so pieces whose parents are B, A, B
    // get 0, 1, 0.
    if (const Transform* g = GroupParent(piece)) s.groups[index] = numbers.emplace(g, static_cast<int>(numbers.size())).first->second;
  });
  return s;
}

void RestoreTable(AttachPieces& attach, const TableSnapshot& snapshot) {
  const size_t n = static_cast<size_t>(attach.puzzleWidth) * attach.puzzleHeight;
  // A snapshot from a table of another size changes nothing.
  if (snapshot.positions.size() != n || snapshot.groups.size() != n || snapshot.placed.size() != n) return;
  World& world = attach.GetWorld();
  Transform& root = attach.GetTransform();
  // Every group is taken apart and built again, so no group outlives the step that made it.
  std::vector<SceneObject*> oldGroups;
  ForEachPiece(attach, [&](SceneObject& piece, size_t) {
    if (Transform* g = GroupParent(piece)) {
      if (std::find(oldGroups.begin(), oldGroups.end(), &g->Object()) == oldGroups.end()) oldGroups.push_back(&g->Object());
      // Pieces leave for the root before their groups are destroyed below, so none is still a
      // child of a group being removed.
      piece.GetTransform().SetParent(&root, true);
    }
  });
  for (SceneObject* g : oldGroups) world.Destroy(g);

  std::map<int, Transform*> groups;
  // The list is rebuilt from the snapshot, in row-major order, so it agrees with the tags set
  // below.
  attach.unplacedPieces.clear();
  ForEachPiece(attach, [&](SceneObject& piece, size_t index) {
    const bool placed = snapshot.placed[index] != 0;
    piece.SetTag(std::string(placed ? kTagPlacedPiece : kTagLoosePiece));
    SetShadowVisible(piece, !placed);
    if (!placed) attach.unplacedPieces.emplace_back(&piece);
    Transform& t = piece.GetTransform();
    PlaceInGroup(world, root, groups, t, snapshot.groups[index], snapshot.positions[index]);
  });
}

AttachPieces* TableHistory::Table() const {
  MovePieces* hand = Hand();
  return hand ? hand->attachPieces.Get() : nullptr;
}

MovePieces* TableHistory::Hand() const {
  return movePieces ? movePieces.Get() : Object().GetComponent<MovePieces>();
}

bool TableHistory::Ready() const {
  const AttachPieces* table = Table();
  const MovePieces* hand = Hand();
  return table && !table->completed && hand && !hand->isSelected && GetWorld().GetTime().time >= settled;
}

void TableHistory::OnUpdate() {
  const Keyboard& keys = Keyboard::Of(GetWorld());
  if (keys.Pressed("ctrl+z")) Undo();
  if (keys.Pressed("ctrl+shift+z") || keys.Pressed("ctrl+y")) Redo();
  if (undoButton) undoButton->interactable = CanUndo();
  if (redoButton) redoButton->interactable = CanRedo();
}

// On a completed table no step opens, and the matching EndStep then has nothing to record.
void TableHistory::BeginStep() {
  if (const AttachPieces* table = Table(); table && !table->completed) pending = CaptureTable(*table);
}

void TableHistory::EndStep(float settlesAt) {
  if (!pending) return;
  TableSnapshot before = std::move(*pending);
  // Moving the value out leaves the optional engaged, so it is reset by hand; otherwise a second
  // EndStep would take it for an open step.
  pending.reset();
  const AttachPieces* table = Table();
  if (!table || !before.DiffersBeyondDepth(CaptureTable(*table))) return;
  RecordStep(std::move(before), settlesAt);
}

void TableHistory::RecordStep(TableSnapshot before, float settlesAt) {
  undo.push_back(std::move(before));
  if (undo.size() > kMaxSteps) undo.pop_front();
  // A new step starts from a different table, so the undone steps no longer follow from it.
  redo.clear();
  // Taking the later time keeps a short step from unlocking undo while an earlier one still
  // glides.
  settled = std::max(settled, settlesAt);
}

bool TableHistory::CanUndo() const { return !undo.empty() && Ready(); }
bool TableHistory::CanRedo() const { return !redo.empty() && Ready(); }
// Step dereferences Table() and from.back() unchecked; CanUndo, evaluated first, guarantees both.
bool TableHistory::Undo() { return CanUndo() && Step(undo, redo); }
bool TableHistory::Redo() { return CanRedo() && Step(redo, undo); }

bool TableHistory::Step(std::deque<TableSnapshot>& from, std::deque<TableSnapshot>& to) {
  AttachPieces& table = *Table();
  // The current table must be captured before RestoreTable overwrites it, or the opposite
  // direction would have nothing to return to.
  to.push_back(CaptureTable(table));
  RestoreTable(table, from.back());
  from.pop_back();
  ++revision;
  return true;
}

// The revision is left as it is, so it keeps counting across puzzles.
void TableHistory::Clear() {
  undo.clear();
  redo.clear();
  pending.reset();
  settled = 0;
}

std::vector<uint8_t> TableHistory::Saved() const {
  const AttachPieces* table = Table();
  if (!table || (undo.empty() && redo.empty())) return {};
  return EncodeTableHistory(CaptureTable(*table), undo, redo);
}

bool TableHistory::Resume(std::span<const uint8_t> bytes) {
  // Clearing first means each failure below leaves an empty history. The table must already be
  // laid out, because the saved steps are decoded as differences from it.
  Clear();
  const AttachPieces* table = Table();
  if (!table || bytes.empty()) return false;
  std::optional<HistorySteps> steps = DecodeTableHistory(bytes, CaptureTable(*table));
  if (!steps) return false;
  undo = std::move(steps->undo);
  redo = std::move(steps->redo);
  return true;
}

void TableHistory::Describe(Inspector& in) {
  in.Field("movePieces", movePieces);
  in.Field("undoButton", undoButton);
  in.Field("redoButton", redoButton);
  int undoSteps = static_cast<int>(undo.size()), redoSteps = static_cast<int>(redo.size());
  in.Field("undoSteps", undoSteps);
  in.Field("redoSteps", redoSteps);
  in.Field("revision", revision);
}

void PlaceInGroup(World& world, Transform& root, std::map<int, Transform*>& groups, Transform& piece, int group,
                  Vec3 position) {
  if (group >= 0) {
    // The reference creates a null entry on first use and fills it below, so the caller must pass
    // the same map for all pieces of one rebuild.
    Transform*& g = groups[group];
    if (!g) {
      SceneObject* made = world.CreateObject(std::string(kGroupName), &root);
      made->GetTransform().SetPosition(position);
      g = &made->GetTransform();
    }
    piece.SetParent(g, true);
  }
  // Set after the parent, so the piece ends at this position wherever its group stands.
  piece.SetPosition(position);
}

}  // namespace jig
