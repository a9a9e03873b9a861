// The classic jigsaw's shared scenario set-ups for tests and benchmarks: a staged table (the scene's
// camera and templates, a "Controller" with ControlUI, its sounds and a completion panel marker, and
// MovePieces switched on) with one difficulty's puzzle created as ControlUI creates it and set up,
// optionally scattered over the strip as the shuffle does; and a solver that plays by drags alone.
//   GameTestWorld t;  JigsawStage s = BuildJigsawStage(t, 4);  SolveJigsawByDragging(t, s);
#pragma once
#include <vector>

#include "engine/core/math.h"
#include "scenarios/game_test_world.h"

namespace jig {
class AttachPieces;
class AudioSource;
class ControlUI;
class MovePieces;
class SceneObject;
struct PuzzleTemplateSize;
}  // namespace jig

namespace jig::test {

struct JigsawStage {
  SceneObject* controller = nullptr;
  ControlUI* ui = nullptr;
  MovePieces* move = nullptr;
  AudioSource* snap = nullptr;           // fixGrupoSFX
  AudioSource* settle = nullptr;         // fixFondoSFX
  AudioSource* complete = nullptr;       // completeSFX
  SceneObject* panelComplete = nullptr;  // inactive until ActivarPanelCompleto shows it
  SceneObject* root = nullptr;
  AttachPieces* attach = nullptr;
};

// Difficulty 0..4 from the scene's templates, at its play position; `scatter` spreads the pieces
// over the strip with distinct small depths (and zPos = 0) as the shuffle would.
JigsawStage BuildJigsawStage(GameTestWorld& t, int difficulty, bool scatter = true);
// Any size (built directly, not from the scene's templates), at the origin, not scattered.
JigsawStage BuildJigsawStageOfSize(GameTestWorld& t, PuzzleTemplateSize size, Vec2 boardSize);

SceneObject* PieceAt(const JigsawStage& s, int row, int column);
// Whether a piece shows its drop shadow (its first child's mesh).
bool ShadowShown(SceneObject* piece);
// The shuffle's spread: x in [-2.6, 2.6], y in [5.2, 5.5], depths -0.001 × (1..n) in random order.
void ScatterPieces(GameTestWorld& t, JigsawStage& s);
// Drags the front-most loose piece (or its group) home until none is left or `maxDrags` were made;
// the number of drags made.
int SolveJigsawByDragging(GameTestWorld& t, JigsawStage& s, int maxDrags = 400);

}  // namespace jig::test
