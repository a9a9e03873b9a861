// The cut of a classic jigsaw: for a board of rows × columns cells, every inner edge gets one knob
// pointing into one of its two pieces, chosen by a seeded random with a little jitter of position and
// size; outer edges stay straight. PieceOutline() gives one piece's closed counter-clockwise outline
// (cubic Bézier knobs, sampled finely) in board units; neighbours share their edge points exactly.
//   JigsawCut cut = JigsawCut::Generate(4, 3, {3.6f, 5.4f}, seed);  auto pts = cut.PieceOutline(0, 2);
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace jig {

struct KnobShape {
  int direction = 1;  // +1: towards the piece of larger row/column index, -1: the other way
  float shift = 0;    // knob centre moved along the edge, in edge lengths
  float scale = 1;    // knob size factor
  float lean = 0;     // knob tilted a little to one side, in edge lengths
};

class JigsawCut {
 public:
  // Board of `size` world units centred on the origin, row 0 at the top, column 0 on the left.
  static JigsawCut Generate(int rows, int columns, Vec2 size, uint64_t seed, int samplesPerCurve = 0);

  int Rows() const { return rows; }
  int Columns() const { return columns; }
  Vec2 Size() const { return size; }
  Vec2 CellSize() const { return {size.x / columns, size.y / rows}; }
  // Centre of cell (row, column) in board units.
  Vec2 CellCenter(int row, int column) const;
  // The piece's outline in board units, counter-clockwise, no repeated last point.
  std::vector<Vec2> PieceOutline(int row, int column) const;
  // Knob of the edge below cell (row, column) (row < rows-1) and right of it (column < columns-1).
  const KnobShape& KnobBelow(int row, int column) const { return horizontal[row * columns + column]; }
  const KnobShape& KnobRight(int row, int column) const { return vertical[row * (columns - 1) + column]; }

 private:
  // Points of the edge from a to b (b excluded); `knob` null for a straight edge; the knob bulges
  // to the left of a → b when side > 0.
  void AppendEdge(std::vector<Vec2>& out, Vec2 a, Vec2 b, const KnobShape* knob, float side) const;

  int rows = 0, columns = 0;
  Vec2 size;
  int samples = 8;
  std::vector<KnobShape> horizontal;  // (rows-1) × columns
  std::vector<KnobShape> vertical;    // rows × (columns-1)
};

}  // namespace jig
