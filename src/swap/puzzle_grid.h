// PuzzleGrid: cuts one picture into a grid of movable pieces. Initialize(gridSize, type, sprite,
// gridScale) scales and places the grid over the background picture (spriteBG), creates one piece
// per cell (a masked copy of the picture with a shadow, an outline and a collider), leaves a fixed
// stencil at every home cell, registers the pieces with the PuzzlesGroup on puzzleParent and has
// them shuffled. The references, sprites and tuning values are set by the scene.
#pragma once
#include <map>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "shared/masks_type.h"
#include "swap/puzzle_data.h"

namespace jig {

class PuzzleSinglePiece;
class PuzzlesGroup;
class SpriteRenderer;

class PuzzleGrid final : public Component {
  JIG_COMPONENT(PuzzleGrid)

 public:
  static constexpr float kColliderTolerance = 0.03f;

  // Set in the scene.
  PuzzleDataPtr data;
  MasksType type = MasksType::Square;
  Vec2i gridSize{2, 3};
  float gridScale = 0.8f;
  Ref<SpriteRenderer> spriteBG;
  SpritePtr sprite;
  SpritePtr border;
  SpritePtr border180;
  MaterialPtr shadowMaterial;
  SpritePtr mask;
  Ref<SceneObject> puzzleParent;
  Ref<SceneObject> masksParent;
  // The outline pair of each shape (border, border180). The shape is only known once the level has
  // drawn it, so Initialize takes the pair of its shape from here when the scene provides one.
  std::map<MasksType, std::pair<SpritePtr, SpritePtr>> bordersByShape;
  // The shadow's offset as a share of the scaled cell (x right, y up in world axes). Non-zero
  // values are turned into the shadow material's world offset once the cell size is known.
  Vec2 shadowOffsetShare;

  // Computed by the build.
  Vec2 maskSize;
  Vec2 scaledMaskSize;
  float offset = 0;
  bool needToRotateEveryPiece = false;
  Ref<PuzzlesGroup> groupManager;

  void Initialize(Vec2i gridSize, MasksType type, SpritePtr sprite, float gridScale);
  void ConstructPuzzle();
  void CalculateOffsetAndSize();
  Vec2 DensityOffset() const;
  Vec2 GridPosition(int x, int y) const;
  void AddOnePiece(int x, int y);

  // While every piece rests on a cell, their pictures cover every home cell: no slot can show, so the
  // home-cell stencils are switched off and the background picture is drawn plainly, hiding the slots
  // under it, for the fill of one layer and a stencil pass less. They are back on as soon as a piece
  // moves, is lifted or stops covering its cell.
  void OnLateUpdate() override;
  // Whether every piece rests, drawn opaque, exactly on the cell it occupies.
  bool EveryCellCovered() const;

  void Describe(Inspector& in) override;

 private:
  // The piece's mark along `outline` (its local units), hidden until the piece has a state to show.
  void AddMark(PuzzleSinglePiece& piece, const std::vector<Vec2>& outline, bool turned);

  // Every piece is cut from the same mask, so its traced outline is simplified once per build.
  std::vector<Vec2> lastTracedOutline;
  std::vector<Vec2> lastSimplifiedOutline;
};

}  // namespace jig
