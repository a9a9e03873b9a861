// The swap puzzle's shared scenario set-ups, used by the tests and the benchmarks alike: a staged
// level (the level scene's puzzle stage with a picture cut and shuffled, no level controller) of a
// 2 x 3 square grid or a 4 x 5 triangle grid, and helpers to find pieces and to solve by dragging.
//   GameTestWorld t;  PuzzleStage s = BuildSquareLevel2x3(t.world);  auto pieces = Pieces(s);
#pragma once
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "scenarios/game_test_world.h"
#include "scenes/level_scene.h"
#include "shared/masks_type.h"

namespace jig {
class PuzzleSinglePiece;
class World;
}  // namespace jig

namespace jig::test {

// The first picture of the first category, as the level would load it.
SpritePtr TestPicture(World& world);

// A puzzle stage with the given grid built and shuffled (the grid scale of the level, 0.7).
PuzzleStage BuildStagedLevel(World& world, Vec2i gridSize, MasksType type, float gridScale = 0.7f);
PuzzleStage BuildSquareLevel2x3(World& world);
PuzzleStage BuildTriangleLevel4x5(World& world);

// Every piece of the stage in child order.
std::vector<PuzzleSinglePiece*> Pieces(const PuzzleStage& stage);
// The piece of the same orientation that occupies `piece`'s home cell now (itself when it sits there).
PuzzleSinglePiece* OccupantOfHome(const PuzzleStage& stage, const PuzzleSinglePiece& piece);
// Exchanges the cells and places of two pieces at once, without animation, as a shuffle does.
void TradePlaces(PuzzleSinglePiece& a, PuzzleSinglePiece& b);
// Puts `piece` on its home cell without placing it, as a shuffle may leave it: it trades cell and
// place with the piece of its orientation that holds its home.
void SitOnHome(const PuzzleStage& stage, PuzzleSinglePiece& piece);
// What is wrong with the pieces at rest, one line per fault, empty when every piece lies on the cell
// its label names (where that cell's stencil is), at z 0 and scale 1, and no cell holds two pieces.
std::string RestingFaults(const PuzzleStage& stage);
// Swaps pieces by drags alone until every piece is placed or `maxDrags` drags were made; the
// number of drags made. A piece left on its home cell by the shuffle is put back down where it lies.
int SolveByDragging(GameTestWorld& t, const PuzzleStage& stage, int maxDrags = 200);

}  // namespace jig::test
