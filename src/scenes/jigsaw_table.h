// The classic jigsaw's table: the main camera, the board the pieces settle on (it follows the puzzle
// root wherever ControlUI creates it), the picture shown behind the board as a help, and the five
// hidden difficulty templates. The scene builder calls BuildJigsawTable first and hands the
// templates to ControlUI.prefabsPuzzle; layout values live here so the panels can keep clear of them.
//   const JigsawTable table = BuildJigsawTable(world);  ui->prefabsPuzzle = table.templates...
#pragma once
#include <vector>

#include "engine/core/math.h"

namespace jig {

class SceneObject;
class SpriteRenderer;
class World;

namespace jigsaw_layout {

// Orthographic camera looking down +z from z = -10: the board (x ±1.8, y ±2.7 around the puzzle root)
// and the scatter strip (piece origins at x ±2.6, y 5.2..5.5) both fit a 1080 × 1920 portrait screen.
inline constexpr Vec3 kCameraPosition{0, 1.5f, -10};
inline constexpr float kCameraOrthographicSize = 6.2f;  // half the view height: 12.4 world units
inline constexpr float kCameraFarClip = 50;
inline constexpr Vec2 kBoardSize{3.6f, 5.4f};
// Depths: placed pieces lie at 1.0; the help picture and the board behind them.
inline constexpr float kHelpDepth = 1.004f;
inline constexpr float kBoardDepth = 1.008f;
// The strip's highest piece reaches y ≈ 6.5; the screen above it (its top `kTopBarMaxPixels` of 1920)
// is free for a top bar. Below the board (y < -3.2) the bottom `kBottomBarMaxPixels` are free too.
inline constexpr float kTopBarMaxPixels = 170;
inline constexpr float kBottomBarMaxPixels = 200;

}  // namespace jigsaw_layout

struct JigsawTable {
  SceneObject* camera = nullptr;
  SceneObject* board = nullptr;
  // The picture behind the board while the help is on; ControlUI sets its sprite (null: hidden).
  SpriteRenderer* backgroundHelp = nullptr;
  // Hidden templates, one per difficulty, under the hidden object "PuzzleTemplates".
  std::vector<SceneObject*> templates;
};

JigsawTable BuildJigsawTable(World& world);

}  // namespace jig
