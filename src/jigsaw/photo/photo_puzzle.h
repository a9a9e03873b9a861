// An own-photo jigsaw on the table: the puzzle root built by the templates' own generator for any
// grid (so MovePieces and AttachPieces treat it as theirs), its scatter in rings around the board,
// and the table's state as values (positions, groups, placed pieces) captured for the save and put
// back on resume. The board is centred on the root; one piece is about kPhotoCellHeight tall.
//   SceneObject* root = BuildPhotoPuzzle(world, plan, material);  ... ApplyPhotoTable(*attach, state);
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "jigsaw/photo/photo_grid.h"

namespace jig {

class AttachPieces;
class TableHistory;
class SceneObject;
class World;

inline constexpr float kPhotoCellHeight = 1.0f;
// Attachment and placement tolerance as a share of a piece's width: about what a 4-column template
// allows (0.16 on 0.9-wide pieces), whatever the count.
inline constexpr float kPhotoSnapFraction = 0.18f;

struct PhotoCutPlan {
  PhotoGrid grid;
  uint64_t seed = 1;
  float pieceAspect = 1;  // piece width / height: the photo's aspect × rows / columns
  Vec2 BoardSize() const { return {grid.columns * kPhotoCellHeight * pieceAspect, grid.rows * kPhotoCellHeight}; }
};

PhotoCutPlan MakePhotoCutPlan(int photoWidth, int photoHeight, int pieces, uint64_t seed);

// The root "Board<W>x<H>" with its pieces at their solved places; the picture goes on `picture`'s
// main texture. Its AttachPieces uses the photo tolerance; the "Controller" hosting the table finishes it.
SceneObject* BuildPhotoPuzzle(World& world, const PhotoCutPlan& plan, MaterialPtr picture);

// The table as values, pieces in row-major order (index = row × columns + column).
struct PhotoTableState {
  int columns = 0, rows = 0;
  std::vector<Vec3> positions;  // world positions
  std::vector<int> groups;      // group number per piece, -1 alone
  std::vector<uint8_t> placed;  // 1 once on the board
  // The undo history ending at this table (TableHistory::Saved); empty: none (older saves too).
  std::vector<uint8_t> history;
  int PlacedCount() const;
  bool operator==(const PhotoTableState&) const = default;
};

// Reading needs the attachment set-up done (AttachPieces::SetUp on the root's first frame).
PhotoTableState CapturePhotoTable(const AttachPieces& attach);
// With the history's steps that lead to it, for a save that an undo after a resume goes back through.
PhotoTableState CapturePhotoTable(const AttachPieces& attach, const TableHistory* history);
// Puts a captured table back onto a freshly set-up puzzle of the same grid: false (and nothing
// changed) when the sizes differ.
bool ApplyPhotoTable(AttachPieces& attach, const PhotoTableState& state);
// Loose pieces spread around the board, never on it, nearest rings first; seeded, so a given seed
// always scatters alike. Depths spread over small negative values like the templates' shuffle.
void ScatterAroundBoard(AttachPieces& attach, Vec2 boardSize, uint64_t seed);
// The area the scatter can reach for a board of that size: the camera's "fit" shows all of it.
Vec2 ScatterExtent(Vec2 boardSize, int pieces, float pieceAspect);

bool IsEdgeCell(int row, int column, int rows, int columns);

}  // namespace jig
