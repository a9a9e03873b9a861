// AttachPieces: the jigsaw's rule keeper, on the puzzle root tagged "MatrizPuzzle". On its first
// frame it reads the size the template gave it and records every piece's home position and solved
// neighbour distances; after each drop MovePieces calls ReadjustPieces(k, i) per moved piece, which
// aligns and joins neighbours, places pieces close to home and records a completed puzzle. Sounds and
// completion go to the TableHost on the "Controller".
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "jigsaw/table/jigsaw_names.h"

namespace jig {

class SceneObject;
class TableHost;

class AttachPieces final : public Component {
  JIG_COMPONENT(AttachPieces)

 public:
  // Solved distances from one piece to its four neighbours; an edge piece's outer side stays 0.
  struct DistanceBetweenPieces {
    float above = 0;
    float below = 0;
    float right = 0;
    float left = 0;
  };

  // The puzzle's size, set by the template that builds the root (the root's name repeats it for
  // people and tools); SetUp checks it against the pieces and copies it to puzzleWidth/Height.
  PuzzleSize size;
  // Indexed [column k][row i].
  std::vector<std::vector<Ref<SceneObject>>> piecesArray;
  std::vector<Ref<SceneObject>> unplacedPieces;
  float snapMargin = 0;
  int puzzleWidth = 0;
  int puzzleHeight = 0;
  std::vector<std::vector<Vec3>> initialPiecePosArray;
  Ref<SceneObject> controllerObject;
  Ref<TableHost> host;
  std::vector<std::vector<DistanceBetweenPieces>> distanceBetweenPieces;

  // Own-photo puzzles (up to 1000 pieces) bring their own tolerance, since the template formula turns
  // negative past 19 columns (0: the formula).
  float snapMarginOverride = 0;
  // Set once the completion has run: a group drop that places the last pieces runs the pass once per
  // member, and the puzzle completes once.
  bool completed = false;

  void OnStart() override;
  void Describe(Inspector& in) override;

  // The set-up of the first frame; OnStart runs it, tests may call it on a fresh root.
  void SetUp();
  void ReadjustPieces(int k, int i);
  void GroupUpPieces(int k, int i, std::string_view tieneLado);
  void SnapPieceToGrid();
  void CheckIfCompleted();
};

}  // namespace jig
