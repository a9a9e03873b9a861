// PieceMarks: the marks on jigsaw pieces (lifted, focus, just placed, FIND's), drawn along each
// piece's outline (PieceOutlines) in the looks of MarkLook. The marks are objects of their own that follow their pieces
// every frame (just in front of them), so a piece's own children and groups stay as they are; a mark
// goes when its piece does. A piece may show several kinds at once (focused and lifted).
//   PieceMarks::Of(world).Show(piece, MarkKind::Lifted);  ...  PieceMarks::Of(world).Hide(piece, MarkKind::Lifted);
#pragma once
#include <map>
#include <utility>

#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "engine/core/world_service.h"
#include "shared/mark_looks.h"

namespace jig {

class OutlineMark;
class SceneObject;

class PieceMarks final : public WorldService {
 public:
  // In front of the piece by less than the step between neighbouring pieces' depths.
  static constexpr float kDepthInFront = 0.0003f;
  // The order after the pieces (0) and their shadows (1): marks blend over both.
  static constexpr int kSortingOrder = 2;
  // A piece just placed shows the placed mark this long, fading out over its last third.
  static constexpr float kPlacedSeconds = 1.2f;

  explicit PieceMarks(World& world) : WorldService(world) {}
  static PieceMarks& Of(World& world) { return world.Service<PieceMarks>(); }

  // Shows the kind's mark on the piece (nothing for a piece whose puzzle keeps no outlines); again is no
  // change.
  void Show(SceneObject& piece, MarkKind kind);
  void Hide(SceneObject& piece, MarkKind kind);
  // The kind's mark shown for `seconds`, fading out over the last third; again restarts it.
  void Flash(SceneObject& piece, MarkKind kind, float seconds);
  void FlashPlaced(SceneObject& piece) { Flash(piece, MarkKind::Placed, kPlacedSeconds); }
  // Every mark gone (a finished puzzle shows its picture whole).
  void HideAll();
  bool IsShown(const SceneObject& piece, MarkKind kind) const;
  // The mark drawn for the piece's kind; null when none is shown.
  OutlineMark* MarkOf(const SceneObject& piece, MarkKind kind) const;

  void LateUpdate() override;
  void OnSceneUnload() override { marks.clear(); }

 private:
  using Key = std::pair<uint64_t, MarkKind>;
  struct Entry {
    Ref<SceneObject> piece;
    Ref<SceneObject> mark;
  };
  void Follow(const Entry& entry) const;
  std::map<Key, Entry> marks;
};

}  // namespace jig
