/*
 * Finds a piece's outline by reading its cell from its object name and indexing a row-by-row list
 * held on a tagged ancestor.
 */
#include "jigsaw/table/piece_outlines.h"

#include <optional>

#include "engine/core/inspector.h"
#include "engine/core/scene_object.h"
#include "jigsaw/table/jigsaw_names.h"

namespace jig {

const std::vector<Vec2>* PieceOutlines::Of(const SceneObject& piece) const {
  const std::optional<PieceCell> cell = PieceCellFromName(piece.Name());
  // The column needs its own check: with 3 columns, row 0 column 3 would give index 3, the slot of
  // row 1 column 0.
  if (!cell || !outlines || cell->column >= columns) return nullptr;
  const size_t i = static_cast<size_t>(cell->row) * static_cast<size_t>(columns) + static_cast<size_t>(cell->column);
  return i < outlines->size() ? &(*outlines)[i] : nullptr;
}

const PieceOutlines* PieceOutlines::For(const SceneObject& piece) {
  for (const Transform* t = piece.GetTransform().Parent(); t; t = t->Parent()) {
    if (t->Object().CompareTag(kTagPuzzleRoot)) return t->Object().GetComponent<PieceOutlines>();
  }
  return nullptr;
}

void PieceOutlines::Describe(Inspector& in) {
  in.Field("columns", columns);
  in.Field("shorterSide", shorterSide);
  in.ReadOnly("pieces", outlines ? static_cast<int>(outlines->size()) : 0);
}

}  // namespace jig
