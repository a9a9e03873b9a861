// The classic jigsaw's puzzle templates, one per difficulty (their sizes in kDifficulties; near-square
// pieces on a 2:3 picture), built from generated tabbed pieces. A template is a
// root "Board<W>x<H>" tagged "MatrizPuzzle" with AttachPieces (which holds the size), its pieces "Piece_<row>x<col>" in
// row-major order at their solved positions, each with a mesh renderer, a box collider and a "Shadow".
//   SceneObject* t = BuildPuzzleTemplate(world, 4, parent, options);  // then Clone it to play
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/render/material.h"

namespace jig {

class SceneObject;
class Transform;
class World;

struct PuzzleTemplateSize {
  int rows = 0;
  int columns = 0;
};

struct PuzzleTemplateOptions {
  Vec2 boardSize{3.6f, 5.4f};   // world units the picture covers when solved
  uint64_t seed = 0;            // 0: a fixed seed per difficulty, so a template always looks the same
  MaterialPtr pictureMaterial;  // shared by all pieces (the picture goes on its main texture); null: a new one
  MaterialPtr shadowMaterial;   // shared by all shadows; null: a new one
  int pieceSortingOrder = 0;
  int shadowSortingOrder = 1;  // after the pieces: translucent shadows over opaque, depth-tested pieces
};

std::string PuzzleRootName(int width, int height);
std::string PieceName(int row, int column);

// A template for a difficulty (clamped to the table) under `parent` (null: a scene root), active unless the
// caller hides it. Its pieces share the options' materials.
SceneObject* BuildPuzzleTemplate(World& world, int difficulty, Transform* parent, const PuzzleTemplateOptions& options);
// Any size: rows × columns pieces (both at least 1).
SceneObject* BuildPuzzle(World& world, PuzzleTemplateSize size, Transform* parent,
                         const PuzzleTemplateOptions& options);

}  // namespace jig
