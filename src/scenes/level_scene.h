// Scene 1, the swap puzzle's level, and the puzzle stage it is built on. BuildPuzzleStage makes the
// world part every staged swap puzzle shares (camera with the pointer images, backdrop, the picture
// area with its frame, background, piece and stencil parents, the grid builder and group manager,
// the input manager and its trigger, the placement sparkle, the sounds); BuildLevelScene adds the
// interface (top bar, options panel, win screen) and the LevelCore that starts the level.
//   PuzzleStage stage = BuildPuzzleStage(world);  stage.grid->Initialize({2, 3}, MasksType::Square, pic, 0.7f);
#pragma once
#include "engine/core/math.h"
#include "shared/masks_type.h"
#include "swap/puzzle_data.h"

namespace jig {

class World;
class SceneObject;
class SpriteRenderer;
class AudioSource;
class PuzzleGrid;
class PuzzlesGroup;
class InputManager;
class InputCollider;

// Layout of the puzzle stage, in world units (the camera shows 2 x cameraSize units of height).
struct PuzzleStageLayout {
  float cameraSize = 8;           // orthographic half height: 1080 x 1920 shows 9 x 16 units
  float viewHalfWidth = 4.5f;     // at least this much to each side on a narrower screen
  Vec2 boardCenter{0, -0.34f};    // centre of the picture area, between the top bar and a banner
  Vec2 pictureSize{7.2f, 10.8f};  // the background's drawing size (a 720 x 1080 picture)
  Vec2 frameSize{8.0f, 11.6f};    // the frame's drawing size (800 x 1160, window of 720 x 1080)
  float maskPixelsPerUnit = 256;  // a mask is one unit wide
  float inputColliderRadius = 0.03f;
};

// Physics layer of the trigger that finds drop targets. It does not meet layer 7, where swap
// targets travel, so a piece that is still moving never becomes a drop target.
inline constexpr int kInputColliderLayer = 8;

struct PuzzleStage {
  SceneObject* camera = nullptr;
  SceneObject* board = nullptr;  // "Grid": centre of the picture area, carries PuzzleGrid
  SpriteRenderer* spriteBG = nullptr;
  SpriteRenderer* frame = nullptr;
  SceneObject* puzzleParent = nullptr;  // "Grid/Pieces"
  SceneObject* masksParent = nullptr;   // "Grid/Stencils"
  PuzzleGrid* grid = nullptr;
  PuzzlesGroup* group = nullptr;
  InputManager* input = nullptr;
  InputCollider* inputCollider = nullptr;
  SceneObject* sparkle = nullptr;  // hidden template of the placement effect
  AudioSource* pickUpSound = nullptr;
  AudioSource* swapSound = nullptr;
  AudioSource* placedSound = nullptr;
  AudioSource* refusedSound = nullptr;
  AudioSource* completeSound = nullptr;
  AudioSource* clickSound = nullptr;
};

// The four mask sprites of assets/Sprites as the puzzle's data asset (cached per world).
PuzzleDataPtr LoadPuzzleData(World& world, float pixelsPerUnit = 256);

PuzzleStage BuildPuzzleStage(World& world, const PuzzleStageLayout& layout = {});

void BuildLevelScene(World& world);

}  // namespace jig
