// SwapPar: the least number of swaps that bring every piece home. Each piece sits on one cell and
// belongs on another; the pieces out of place form cycles of the permutation, and a cycle of k pieces
// takes k - 1 swaps (each swap can send one piece home and must leave the last two for one swap),
// so par = pieces out of place - cycles. A piece on its home cell costs nothing.
//   SwapPar({{0,0},{0,1},{1,0}}, {{0,1},{0,0},{1,0}}) == 1
#pragma once
#include <vector>

#include "engine/core/math.h"

namespace jig {

// home[i] and current[i] are piece i's home cell and the cell it holds now.
int SwapPar(const std::vector<Vec2i>& home, const std::vector<Vec2i>& current);

}  // namespace jig
