// The grid builder: which cells get a piece, which are turned, the layout numbers, the sorting
// orders and masks of each piece, the collider outline and the shape without a mask sprite.
#include "swap/puzzle_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "scenarios/game_test_world.h"
#include "scenarios/swap_scenarios.h"
#include "swap/puzzle_single_piece.h"
#include "swap/puzzles_group.h"

namespace jig {
namespace {

using test::GameTestWorld;

// Null when the parent has no child of that name, so one lookup serves both the checks for an
// omitted cell and those for a present one.
SceneObject* Child(SceneObject* parent, const std::string& name) {
  Transform* t = parent->GetTransform().Find(name);
  return t ? &t->Object() : nullptr;
}

// A 100 pixel texture at 100 pixels per unit comes out 1 x 1, and the 0.5, 0.5 pivot centres it on
// its cell.
SpritePtr UnitSprite(const std::string& name) {
  auto texture = std::make_shared<Texture>(100, 100, Rgba8{255, 255, 255, 255});
  texture->name = name;
  return Sprite::Create(texture, {0.5f, 0.5f}, 100, name);
}

// Every shape's mask replaced by a 1 x 1 square, so the layout numbers come out in mask units.
PuzzleDataPtr UnitMasks() {
  auto data = std::make_shared<PuzzleData>();
  data->triangleMask = UnitSprite("tri");
  data->squareMask = UnitSprite("sq");
  data->circleMask = UnitSprite("circle");
  data->hexMask = UnitSprite("hex");
  return data;
}

// One grid and the names of its special cells. A name is "x:y", with y running down the column, so
// "0:1" is the cell below "0:0".
struct CellCase {
  MasksType type;
  Vec2i grid;
  int pieces;
  // Cells inside the grid that must get no piece.
  std::vector<std::string> missing;
  // Cells whose piece must be rotated by 180 degrees. Any piece not named here must be upright.
  std::vector<std::string> turned;
};

TEST(PuzzleGridTest, BuildsOnePiecePerCellExceptTheOmittedTriangleCells) {
  // The turned triangles are the cells where x + y is odd: "1:2" is turned and "1:1" is not. The 3
  // x 4 grid drops "1:0", which would be turned, and "1:3", which would be upright, so its 12
  // cells give 10 pieces, five of each kind.
  const CellCase cases[] = {
      {MasksType::Triangle, {2, 3}, 6, {}, {"0:1", "1:0", "1:2"}},
      {MasksType::Triangle, {3, 4}, 10, {"1:0", "1:3"}, {"0:1", "0:3", "1:2", "2:1", "2:3"}},
      {MasksType::Triangle, {4, 5}, 20, {}, {"0:1", "0:3", "1:0", "1:2", "1:4", "2:1", "2:3", "3:0", "3:2", "3:4"}},
      {MasksType::Square, {3, 4}, 12, {}, {}},
      {MasksType::Circle, {4, 5}, 20, {}, {}},
      {MasksType::Hex, {3, 4}, 12, {}, {}},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(std::string(EnumName(c.type)) + " " + std::to_string(c.grid.x) + "x" + std::to_string(c.grid.y));
    GameTestWorld t;
    PuzzleStage stage = test::BuildStagedLevel(t.world, c.grid, c.type);
    // Both parents must hold the same number of children, because each piece has a stencil of the
    // same name under masksParent.
    EXPECT_EQ(stage.puzzleParent->GetTransform().ChildCount(), c.pieces);
    EXPECT_EQ(stage.masksParent->GetTransform().ChildCount(), c.pieces);
    for (const std::string& name : c.missing) EXPECT_EQ(Child(stage.puzzleParent, name), nullptr) << name;
    const std::string shape = c.type == MasksType::Triangle ? "triangle"
                              : c.type == MasksType::Circle ? "circle"
                              : c.type == MasksType::Hex    ? "hex"
                                                            : "square";
    for (PuzzleSinglePiece* piece : test::Pieces(stage)) {
      const std::string& name = piece->Object().Name();
      const bool turned = std::find(c.turned.begin(), c.turned.end(), name) != c.turned.end();
      // Rotation, flag and border picture must agree. A turned triangle needs z = 180, isReversed
      // and "Sprites/border180_triangle", since the border has a sprite of its own for turned
      // pieces.
      EXPECT_NEAR(piece->GetTransform().LocalEulerAngles().z, turned ? 180 : 0, 1e-3) << name;
      EXPECT_EQ(piece->isReversed, turned) << name;
      EXPECT_EQ(piece->border->sprite->name, (turned ? "Sprites/border180_" : "Sprites/border_") + shape) << name;
    }
  }
}

// One layout with its expected numbers, given in mask units because UnitMasks makes each mask 1 x
// 1.
struct LayoutCase {
  const char* what;
  MasksType type;
  Vec2 background;
  Vec2i grid;
  float scale;
  // Left at zero where the case does not check the parent's position.
  Vec3 parentPosition;
  std::vector<std::pair<Vec2i, Vec2>> cells;  // cell -> local position under puzzleParent
};

TEST(PuzzleGridTest, LaysTheCellsOutOverTheBackground) {
  // Worked for the first case: a cell is 10 * 0.7 / 4 = 1.75 high, and three such columns take
  // 5.25 of the 6 units of width. The parent stands on cell 0:0, so x is one cell left of the
  // middle, -1.75, and y is 10 * 0.7 / 2 less half a cell, 3.5 - 0.875 = 2.625. In the hex case
  // columns lie 0.75 apart and column 1 sits half a cell higher, which puts 1:0 at y 0.5 and 1:1
  // at -0.5.
  const LayoutCase cases[] = {
      {"square, height-limited",
       MasksType::Square,
       {6, 10},
       {3, 4},
       0.7f,
       {-1.75f, 2.625f, 0},
       {{{0, 0}, {0, 0}}, {{1, 2}, {1, -2}}, {{2, 3}, {2, -3}}}},
      {"square, width-limited",
       MasksType::Square,
       {4, 10},
       {3, 4},
       0.7f,
       {-0.93333f, 3.03333f, 0},
       {{{2, 1}, {2, -1}}}},
      {"circle", MasksType::Circle, {6, 10}, {3, 4}, 0.7f, {}, {{{2, 1}, {2.2f, -0.8f}}, {{1, 0}, {1.1f, 0.1f}}}},
      {"hex",
       MasksType::Hex,
       {6, 10},
       {3, 4},
       0.8f,
       {},
       {{{1, 0}, {0.75f, 0.5f}}, {{2, 0}, {1.5f, 0}}, {{1, 1}, {0.75f, -0.5f}}}},
  };

  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    GameTestWorld t;
    PuzzleStage stage = BuildPuzzleStage(t.world);
    // The masks and the background size have to be in place before Initialize, which derives the
    // layout from both.
    stage.grid->data = UnitMasks();
    stage.spriteBG->SetSize(c.background);
    stage.grid->Initialize(c.grid, c.type, test::TestPicture(t.world), c.scale);

    // The cell size when height alone decides: 1.75 for the square and circle cases, 10 * 0.8 / 4
    // = 2 for hex.
    const float c0 = c.background.y * c.scale / c.grid.y;
    const Transform& parent = stage.puzzleParent->GetTransform();
    if (c.parentPosition != Vec3{}) {
      EXPECT_TRUE(NearlyEqual(parent.LocalPosition(), c.parentPosition, 1e-4f))
          << parent.LocalPosition().x << ", " << parent.LocalPosition().y;
    }
    // With 1 x 1 masks the parent's scale is the size of a cell in world units.
    const float factor = parent.LocalScale().x;
    if (c.type == MasksType::Square && c.background.x == 6) {
      EXPECT_NEAR(factor, 1.75f, 1e-5);
    }
    // Here three cells of 1.75 would take 5.25 of a 4 unit wide background, so the width decides
    // instead: 0.7 * 4 / 3 = 0.9333.
    if (c.background.x == 4) {
      EXPECT_NEAR(factor, 0.7f * 4 / 3, 1e-5);
    }
    // Circle and hex cells overlap the plain grid's spacing, so only the upper bound from the
    // height is checked for them.
    if (c.type != MasksType::Square) {
      EXPECT_LE(factor, c0 + 1e-5);
    }
    // The stencils hang under a parent of their own. If its scale differed from the pieces'
    // parent, a piece brought home would not cover its hole.
    EXPECT_EQ(stage.masksParent->GetTransform().LocalScale(), parent.LocalScale());
    for (const auto& [cell, local] : c.cells) {
      const std::string name = std::to_string(cell.x) + ":" + std::to_string(cell.y);
      const Vec2 computed = stage.grid->GridPosition(cell.x, cell.y);
      EXPECT_NEAR(computed.x, local.x, 1e-4) << name;
      EXPECT_NEAR(computed.y, local.y, 1e-4) << name;
      // The stencil stays on the home cell; the piece itself was shuffled away from it.
      SceneObject* stencil = Child(stage.masksParent, name);
      ASSERT_NE(stencil, nullptr) << name;
      // The expected point goes through the pieces' parent although the stencil belongs to
      // masksParent, so this also fails if the two parents stand in different places.
      EXPECT_TRUE(NearlyEqual(stencil->GetTransform().Position(), parent.TransformPoint(Vec3{local, 0}), 1e-4f))
          << name;
    }
  }
}

TEST(PuzzleGridTest, EveryPieceShowsItsOwnPictureCopyThroughItsMask) {
  GameTestWorld t;
  PuzzleStage stage = test::BuildSquareLevel2x3(t.world);
  const Vec3 background = stage.spriteBG->GetTransform().Position();
  EXPECT_EQ(stage.spriteBG->maskInteraction, SpriteMaskInteraction::VisibleOutsideMask);
  EXPECT_EQ(stage.spriteBG->sprite, test::TestPicture(t.world));

  const auto pieces = test::Pieces(stage);
  ASSERT_EQ(pieces.size(), 6u);
  // Here k is the build order, and sibling index, picture order and mask range all follow from it.
  // Piece 3 has its picture at 3, its mask range from -1 to 3 and its border at 4, one above the
  // picture.
  for (int k = 0; k < 6; ++k) {
    PuzzleSinglePiece& piece = *pieces[static_cast<size_t>(k)];
    SCOPED_TRACE(piece.Object().Name());
    EXPECT_EQ(piece.GetTransform().SiblingIndex(), k);
    const SpriteMask* mask = piece.Object().GetComponent<SpriteMask>();
    EXPECT_TRUE(mask->isCustomRangeActive);
    EXPECT_EQ(mask->frontSortingOrder, k);
    EXPECT_EQ(mask->backSortingOrder, -1);
    EXPECT_EQ(mask, piece.mask.Get());
    EXPECT_EQ(piece.spriteRenderer->sortingOrder, k);
    EXPECT_EQ(piece.initialSortingIndex, k);
    EXPECT_EQ(piece.spriteRenderer->maskInteraction, SpriteMaskInteraction::VisibleInsideMask);
    EXPECT_EQ(piece.spriteRenderer->sprite, stage.spriteBG->sprite);
    EXPECT_EQ(&piece.spriteRenderer->Object().GetTransform().Parent()->Object(), &piece.Object());
    EXPECT_EQ(piece.border->sortingOrder, k + 1);
    EXPECT_EQ(piece.border->Object().Name(), "border");
    const SpriteRenderer* shadow = piece.Shadow();
    // Pictures start at order 0, so -1 keeps every shadow behind every piece, not just behind its
    // own.
    EXPECT_EQ(shadow->sortingOrder, -1);
    EXPECT_EQ(shadow->sprite, stage.grid->mask);
    // All shadows share the grid's one material, so its offset, checked at the end, applies to
    // each of them.
    EXPECT_EQ(shadow->material, stage.grid->shadowMaterial);
    // The copy sits where the background would be if the piece were home: it shows the home part.
    const SceneObject* stencil = Child(stage.masksParent, piece.Object().Name());
    // The stencil marks home, so this is how far the shuffle moved the piece. A piece two cells to
    // the right of home must have its picture copy two cells to the right of the background.
    const Vec3 shift = piece.GetTransform().Position() - stencil->GetTransform().Position();
    EXPECT_TRUE(NearlyEqual(piece.spriteRenderer->GetTransform().Position(), background + shift, 1e-4f));
    const SpriteMask* stencilMask = stencil->GetComponent<SpriteMask>();
    // The stencil's range ends at -1, where the ranges of the piece masks begin, which keeps it
    // away from the pictures at 0 and above.
    EXPECT_EQ(stencilMask->frontSortingOrder, -1);
    EXPECT_EQ(stencilMask->backSortingOrder, -2);
    EXPECT_EQ(stencil->GetComponent<SpriteRenderer>(), nullptr);  // copied before anything else was added
  }
  // The shadow falls 4 % of a cell right and 5 % down, in world axes.
  const Vec2 cell = stage.grid->scaledMaskSize;
  // The offset scales with the cell on screen, hence scaledMaskSize and not maskSize. A cell of 2
  // x 2 would give 0.08 and -0.1; y is negative because down is negative.
  EXPECT_NEAR(stage.grid->shadowMaterial->offset.x, 0.04f * cell.x, 1e-5);
  EXPECT_NEAR(stage.grid->shadowMaterial->offset.y, -0.05f * cell.y, 1e-5);
}

TEST(PuzzleGridTest, CollidersFollowTheShapeWithFewPoints) {
  struct Case {
    MasksType type;
    // Straight-edged shapes need exactly their corners. The circle is approximated, so it has a
    // range.
    int minPoints, maxPoints;
  } cases[] = {
      {MasksType::Square, 4, 4}, {MasksType::Triangle, 3, 3}, {MasksType::Hex, 6, 6}, {MasksType::Circle, 8, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumName(c.type));
    GameTestWorld t;
    PuzzleStage stage = test::BuildStagedLevel(t.world, {3, 4}, c.type);
    // Collider points are in the piece's local space, so they are compared with the unscaled mask
    // size.
    const Vec2 size = stage.grid->maskSize;
    for (PuzzleSinglePiece* piece : test::Pieces(stage)) {
      auto* collider = piece->Object().GetComponent<PolygonCollider2D>();
      ASSERT_NE(collider, nullptr);
      // With a single path, GetPath(0) is the whole outline and the checks below miss nothing.
      ASSERT_EQ(collider->PathCount(), 1);
      const auto path = collider->GetPath(0);
      EXPECT_GE(static_cast<int>(path.size()), c.minPoints);
      EXPECT_LE(static_cast<int>(path.size()), c.maxPoints);
      for (Vec2 p : path) {
        EXPECT_LE(std::abs(p.x), size.x * 0.5f + 0.01f);
        EXPECT_LE(std::abs(p.y), size.y * 0.5f + 0.01f);
      }
      // The piece is found at its centre by the point query the input uses.
      const Vec3 centre = piece->GetTransform().Position();
      // The pieces are already shuffled here, so a neighbour whose collider reached over this
      // centre could answer in its place and fail the comparison.
      EXPECT_EQ(Physics2D::Of(t.world).OverlapPoint({centre.x, centre.y}), collider);
    }
  }
}

TEST(PuzzleGridTest, AShapeWithoutMaskSpriteBuildsNothingAndSaysSo) {
  GameTestWorld t;
  PuzzleStage stage = BuildPuzzleStage(t.world);
  // Ticks is a valid MasksType but has no entry in MasksSprites, so Initialize must stop before it
  // creates pieces or stencils or registers anything with the group.
  stage.grid->Initialize({3, 4}, MasksType::Ticks, test::TestPicture(t.world), 0.7f);
  EXPECT_EQ(stage.puzzleParent->GetTransform().ChildCount(), 0);
  EXPECT_EQ(stage.masksParent->GetTransform().ChildCount(), 0);
  EXPECT_TRUE(stage.group->puzzlesInGroup.empty());
  EXPECT_TRUE(t.log.ContainsAny("has no mask sprite"));
  bool error = false;
  // The text search above says nothing about severity, so the levels are scanned separately.
  for (const LogLine& line : t.log.Lines()) error = error || line.level == LogLevel::Error;
  EXPECT_TRUE(error);
}

TEST(PuzzleDataTest, MasksSpritesIsANewMapOfTheFourShapesEachTime) {
  GameTestWorld t;
  PuzzleDataPtr data = LoadPuzzleData(t.world);
  auto a = data->MasksSprites();
  auto b = data->MasksSprites();
  EXPECT_NE(&a, &b);
  a.erase(MasksType::Square);
  EXPECT_EQ(b.size(), 4u);
  EXPECT_EQ(b.at(MasksType::Triangle), data->triangleMask);
  EXPECT_EQ(b.at(MasksType::Circle), data->circleMask);
  EXPECT_EQ(b.at(MasksType::Square), data->squareMask);
  EXPECT_EQ(b.at(MasksType::Hex), data->hexMask);
  EXPECT_EQ(b.count(MasksType::Ticks), 0u);
  for (const auto& [type, sprite] : b) ASSERT_NE(sprite, nullptr) << EnumName(type);
  // One unit wide at 256 pixels per unit.
  EXPECT_NEAR(data->squareMask->Size().x, 1.0f, 1e-6);
  // The triangle is 222 pixels high, about 0.867 units, close to the 0.866 of an equilateral
  // triangle with sides of 1.
  EXPECT_NEAR(data->triangleMask->Size().y, 222.0f / 256.0f, 1e-6);
}

// Reordering or inserting enumerators would make a stored 2 load as something other than Square.
// New shapes have to go after the existing values.
TEST(MasksTypeTest, StoredValuesAreTheSaveFormat) {
  EXPECT_EQ(static_cast<int>(MasksType::Triangle), 0);
  EXPECT_EQ(static_cast<int>(MasksType::Circle), 1);
  EXPECT_EQ(static_cast<int>(MasksType::Square), 2);
  EXPECT_EQ(static_cast<int>(MasksType::Hex), 3);
  EXPECT_EQ(static_cast<int>(MasksType::Ticks), 4);
  EXPECT_EQ(MasksTypeFromValue(2), MasksType::Square);
  // 5 is the first value past Ticks and -1 the first below Triangle; both must give an empty
  // optional, not a cast to an enumerator that does not exist.
  EXPECT_FALSE(MasksTypeFromValue(5).has_value());
  EXPECT_FALSE(MasksTypeFromValue(-1).has_value());
}

}  // namespace
}  // namespace jig
