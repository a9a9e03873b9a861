// PieceOutlines: a puzzle's piece outlines, each in its piece's own local units (its cut minus its
// centre), row by row, kept on the puzzle root by the template so that marks can be drawn along a
// piece's real shape, knobs and all. One component per puzzle, not per piece: the world walks every
// component each frame. Copies of a root share the outlines.
//   if (const auto* shapes = PieceOutlines::For(piece)) mark->SetOutline(*shapes->Of(piece));
#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace jig {

class SceneObject;

class PieceOutlines final : public Component {
  JIG_COMPONENT(PieceOutlines)

 public:
  using Outlines = std::vector<std::vector<Vec2>>;

  int columns = 0;
  float shorterSide = 1;  // of a piece's cell: the size its marks are drawn at
  std::shared_ptr<const Outlines> outlines;

  // The outline of the piece in the cell its name gives; null when there is none.
  const std::vector<Vec2>* Of(const SceneObject& piece) const;
  // The outlines of the puzzle a piece belongs to (its root, above any group); null when none.
  static const PieceOutlines* For(const SceneObject& piece);

  void Describe(Inspector& in) override;
};

}  // namespace jig
