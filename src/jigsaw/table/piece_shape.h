// PieceShape: a jigsaw piece's outline in its own local units (its cut minus its centre), kept on the
// piece by the template so its marks can be drawn along its real shape, knobs and all.
#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace jig {

class PieceShape final : public Component {
  JIG_COMPONENT(PieceShape)

 public:
  std::vector<Vec2> outline;
  float shorterSide = 1;  // of the piece's cell, the size its marks are drawn at

  void Describe(Inspector& in) override;
};

}  // namespace jig
