/*
 * Shows a piece's shape in the inspector, the outline only as its point count.
 */
#include "jigsaw/table/piece_shape.h"

#include "engine/core/inspector.h"

namespace jig {

void PieceShape::Describe(Inspector& in) {
  in.ReadOnly("points", static_cast<int>(outline.size()));
  in.Field("shorterSide", shorterSide);
}

}  // namespace jig
