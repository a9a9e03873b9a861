// The fixed names and tags by which the jigsaw finds its objects, and the reader of the cell written
// into a piece's name: "Pieza_2x5" sits in row 2, column 5 (a root's name, "Board4x3", repeats the
// size its AttachPieces holds). Also the piece's shadow switch (its first child "Shadow"). Malformed
// names read as none: templates are ours, but a bad name must never turn into a wild index.
#pragma once
#include <optional>
#include <string_view>

namespace jig {

class SceneObject;

inline constexpr std::string_view kTagPuzzleRoot = "MatrizPuzzle";
inline constexpr std::string_view kTagLoosePiece = "PiezaPuzzle";
inline constexpr std::string_view kTagPlacedPiece = "PiezaColocada";
inline constexpr std::string_view kGroupName = "GrupoPiezas";
inline constexpr std::string_view kShadowName = "Shadow";
inline constexpr std::string_view kControllerName = "Controller";
inline constexpr size_t kPiecePrefixLength = 6;

struct PieceCell {
  int row = 0;
  int column = 0;
};

struct PuzzleSize {
  int width = 0;
  int height = 0;
};

// "<6 chars>RxC" → row R, column C.
std::optional<PieceCell> PieceCellFromName(std::string_view name);

// Shows or hides the renderer of the piece's first child (its shadow); nothing when it has none.
void SetShadowVisible(SceneObject& piece, bool visible);

}  // namespace jig
