/*
 * Builds a puzzle as an object tree: a tagged root, one child per cell with mesh and box collider,
 * and a shadow object under each piece. BuildPuzzleTemplate turns a difficulty into a grid size
 * and seed, then hands over to BuildPuzzle, which makes one cut and takes every piece from it.
 * Each outline feeds both meshes in board units, and a copy relative to the cell centre goes into
 * the list that the root's PieceOutlines receives at the end.
 */
#include "jigsaw/table/puzzle_template.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "jigsaw/table/attach_pieces.h"
#include "jigsaw/table/difficulty.h"
#include "jigsaw/table/jigsaw_names.h"
#include "jigsaw/table/piece_mesh.h"
#include "jigsaw/table/piece_outline.h"
#include "jigsaw/table/piece_outlines.h"

namespace jig {
namespace {

constexpr uint64_t kBaseSeed = 0x6A16'5A77;
constexpr float kShadowDepth = 0.0004f;  // behind its piece, in front of the piece one step (0.001) behind

}  // namespace

// Width comes first: 4 rows by 3 columns give "Board3x4", whereas PieceName puts the row first.
std::string PuzzleRootName(int width, int height) {
  return "Board" + std::to_string(width) + "x" + std::to_string(height);
}

std::string PieceName(int row, int column) { return "Piece_" + std::to_string(row) + "x" + std::to_string(column); }

SceneObject* BuildPuzzleTemplate(World& world, int difficulty, Transform* parent,
                                 const PuzzleTemplateOptions& options) {
  const int d = ClampDifficulty(difficulty);
  const Difficulty& row = kDifficulties[static_cast<size_t>(d)];
  PuzzleTemplateOptions o = options;
  // Seed 0 means unset; adding the difficulty gives each level its own cut, the same on every
  // build.
  if (o.seed == 0) o.seed = kBaseSeed + static_cast<uint64_t>(d);
  return BuildPuzzle(world, {row.rows, row.columns}, parent, o);
}

SceneObject* BuildPuzzle(World& world, PuzzleTemplateSize size, Transform* parent,
                         const PuzzleTemplateOptions& options) {
  // Clamped as in JigsawCut::Generate, so the loops below match the grid of the cut.
  const int rows = std::max(size.rows, 1), columns = std::max(size.columns, 1);
  MaterialPtr picture = options.pictureMaterial;
  if (!picture) {
    picture = std::make_shared<Material>();
    picture->name = "PuzzlePicture";
  }
  MaterialPtr shadow = options.shadowMaterial;
  if (!shadow) {
    shadow = std::make_shared<Material>();
    shadow->name = "PieceShadow";  // colour comes from the mesh: black fading out
  }

  const JigsawCut cut = JigsawCut::Generate(rows, columns, options.boardSize, options.seed ? options.seed : kBaseSeed);
  const Vec2 cell = cut.CellSize();
  // Bevel and shadow scale with the shorter cell side: a 3.6 by 5.4 board with 4 rows and 3
  // columns has cells of 1.2 by 1.35, so the bevel is 0.036.
  const float small = std::min(cell.x, cell.y);

  SceneObject* root = world.CreateObject(PuzzleRootName(columns, rows), parent);
  root->SetTag(std::string(kTagPuzzleRoot));
  Transform& rootT = root->GetTransform();
  auto outlines = std::make_shared<PieceOutlines::Outlines>();
  outlines->reserve(static_cast<size_t>(rows) * static_cast<size_t>(columns));
  for (int i = 0; i < rows; ++i) {
    for (int k = 0; k < columns; ++k) {
      const Vec2 c = cut.CellCenter(i, k);
      const std::vector<Vec2> outline = cut.PieceOutline(i, k);

      SceneObject* piece = world.CreateObject(PieceName(i, k), &rootT);
      piece->SetTag(std::string(kTagLoosePiece));
      piece->GetTransform().SetLocalPosition({c.x, c.y, 0});
      auto* renderer = piece->AddComponent<MeshRenderer>();
      renderer->mesh = BuildPieceMesh(outline, c, options.boardSize, small * 0.03f);
      renderer->material = picture;
      renderer->sortingOrder = options.pieceSortingOrder;
      auto* box = piece->AddComponent<BoxCollider>();
      // The box spans the cell alone, so knobs reach outside it and neighbouring boxes meet
      // without overlapping.
      box->size = {cell.x, cell.y, 0.002f};
      // Appending in loop order puts cell (i, k) at i * columns + k, the index PieceOutlines::Of
      // computes.
      std::vector<Vec2>& own = outlines->emplace_back();
      own.reserve(outline.size());
      for (const Vec2& point : outline) own.push_back(point - c);

      SceneObject* shade = world.CreateObject(std::string(kShadowName), &piece->GetTransform());
      shade->GetTransform().SetLocalPosition({small * 0.035f, -small * 0.045f, kShadowDepth});
      auto* shadowRenderer = shade->AddComponent<MeshRenderer>();
      shadowRenderer->mesh = BuildShadowMesh(outline, c, small * 0.07f, 0.45f);
      shadowRenderer->material = shadow;
      shadowRenderer->sortingOrder = options.shadowSortingOrder;
    }
  }
  // Columns first here, the reverse of PuzzleTemplateSize.
  root->AddComponent<AttachPieces>()->size = {columns, rows};
  auto* shapes = root->AddComponent<PieceOutlines>();
  shapes->columns = columns;
  shapes->shorterSide = small;
  shapes->outlines = std::move(outlines);
  return root;
}

}  // namespace jig
