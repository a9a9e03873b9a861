/*
 * Builds the playing board out of a background picture and a mask sprite. Initialize stores the
 * level's choices and ConstructPuzzle fits the cell scale to the background before it creates the
 * pieces, because each piece reads the sizes and parent scale worked out there. Pieces go under
 * puzzleParent and move; their stencils go under masksParent and stay, cutting the home cells out
 * of the background. Once the pieces exist, the group on puzzleParent registers and shuffles them.
 * From then on OnLateUpdate asks EveryCellCovered whether the stencils are needed.
 */
#include "swap/puzzle_grid.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/geometry/douglas_peucker.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/opaque_rects.h"
#include "engine/render/outline_mark.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "swap/puzzle_single_piece.h"
#include "swap/puzzles_group.h"

namespace jig {

namespace {

// The picture copy moves with its piece, so the part of it its own mask can reveal never changes: draw
// only that part (the mask's box in the copy's space, a little wider so no edge pixel is lost to
// rounding) instead of the whole picture once per piece. Wherever the neighbours' masks reach past it,
// their own pieces' pictures are drawn over it anyway.
void ClipToMask(SpriteRenderer& picture, const SpriteMask& mask) {
  // The draw rect is given in the copy's own space, so it stays right while piece and copy move
  // together. The copy must already stand at its final offset from the mask, or the wrong part is
  // kept.
  const Mat4 toLocal = picture.GetTransform().WorldToLocal();
  const auto corners = mask.WorldCorners();
  Vec2 lo{corners[0].x, corners[0].y}, hi = lo;
  bool first = true;
  for (const Vec3& c : corners) {
    const Vec3 p = toLocal.TransformPoint(c);
    if (first) {
      lo = hi = {p.x, p.y};
      first = false;
    }
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Two hundredths of the longer side on every edge: a box 1 wide and 0.5 high becomes 1.04 by
  // 0.54.
  const float pad = 0.02f * std::max(hi.x - lo.x, hi.y - lo.y);
  picture.SetDrawRect({lo.x - pad, lo.y - pad, hi.x - lo.x + 2 * pad, hi.y - lo.y + 2 * pad});
}

}  // namespace

// Each failed check logs an error and returns, with the fields set above it already holding the
// new level's values. Earlier pieces are not removed here, so both parents are expected to be
// empty.
void PuzzleGrid::Initialize(Vec2i size, MasksType shape, SpritePtr picture, float scale) {
  gridSize = size;
  type = shape;
  sprite = std::move(picture);
  gridScale = scale;

  // Without a data asset the map is empty, which ends in the same error as a shape that has no
  // entry, such as Ticks.
  const auto masks = data ? data->MasksSprites() : std::map<MasksType, SpritePtr>{};
  const auto found = masks.find(type);
  if (found == masks.end() || !found->second) {
    Log::Error(std::string("PuzzleGrid: the shape ") + EnumName(type) + " (" + std::to_string(static_cast<int>(type)) +
               ") has no mask sprite; no piece is built");
    return;
  }
  mask = found->second;
  // A shape without an entry keeps the outline sprites that are already set.
  if (auto it = bordersByShape.find(type); it != bordersByShape.end()) {
    border = it->second.first;
    border180 = it->second.second;
  }
  needToRotateEveryPiece = type == MasksType::Triangle;
  if (!puzzleParent || !masksParent || !spriteBG) {
    Log::Error("PuzzleGrid: puzzleParent, masksParent and spriteBG must be set; no piece is built");
    return;
  }

  ConstructPuzzle();

  groupManager = puzzleParent->GetComponent<PuzzlesGroup>();
  if (!groupManager) {
    Log::Error("PuzzleGrid: puzzleParent carries no PuzzlesGroup; the pieces are neither registered nor shuffled");
    return;
  }
  groupManager->Initialize(gridSize);
  // PuzzleSinglePiece::Swap refuses two pieces whose isReversed flags differ, so the triangle
  // grid, where some pieces stand turned, has a shuffle of its own.
  if (type == MasksType::Triangle) {
    groupManager->ReShuffleTriangles();
  } else {
    groupManager->SimpleReshuffle();
  }
}

void PuzzleGrid::ConstructPuzzle() {
  CalculateOffsetAndSize();
  // Columns are the outer loop, so sibling indices, and the drawing orders taken from them, run
  // down one column before the next begins.
  for (int x = 0; x < gridSize.x; ++x) {
    for (int y = 0; y < gridSize.y; ++y) AddOnePiece(x, y);
  }
}

// The x part is added to the distance between columns and the y part lifts each column above the
// one before, in unscaled mask units. For a mask 1 wide, triangle columns stand 0.5 apart, hex
// columns 0.75 and circle columns 1.1.
Vec2 PuzzleGrid::DensityOffset() const {
  switch (type) {
    case MasksType::Triangle:
      return {-0.5f * maskSize.x, 0};
    case MasksType::Circle:
      return {0.1f, 0.1f};
    case MasksType::Hex:
      return {-0.25f * maskSize.x, 0};
    case MasksType::Square:
    case MasksType::Ticks:
      break;
  }
  return {0, 0};
}

void PuzzleGrid::CalculateOffsetAndSize() {
  const float s = gridScale;
  const float gx = static_cast<float>(gridSize.x);
  const float gy = static_cast<float>(gridSize.y);
  maskSize = mask ? mask->Size() : Vec2{1, 1};
  const float w = maskSize.x, h = maskSize.y;
  // The drawing size configured in the scene, before the new picture is put in.
  const Vec2 bg = spriteBG->Size();
  const Vec2 d = DensityOffset();

  // First fit by height: all rows together take the share s of the background's height. If the
  // columns then come out wider than the background, the scale is refitted by width. With a 3 by 8
  // background, s 0.5 and 4 by 4 unit squares, c starts at 1, the width 4 exceeds 3, and c becomes
  // 0.5 * 3 / 4 = 0.375.
  float c = (bg.y * s) / (h * gy);
  if (c * (w + d.x) * gx > bg.x) c = s * (bg.x / ((w + d.x) * gx));

  puzzleParent->GetTransform().SetLocalScale({c, c, c});
  masksParent->GetTransform().SetLocalScale({c, c, c});
  scaledMaskSize = {c * w, c * h};
  // Only hex grids stagger their columns; GridPosition raises the odd ones by this half height.
  offset = type == MasksType::Hex ? h * 0.5f : 0.0f;
  spriteBG->sprite = sprite;
  // Centres the columns around x = 0: three columns at a scaled distance of 1 start at -1. Row 0
  // starts half a cell below the top of the height share.
  puzzleParent->GetTransform().SetLocalPosition({c * (w + d.x) * (gx - 1) * -0.5f, bg.y * s * 0.5f - c * h * 0.5f, 0});

  // The material is shared by all the shadows, so one offset serves every piece. scaledMaskSize
  // leaves out whatever scales puzzleParent's own parent, hence the extra factor for a world
  // offset. With both shares zero the material keeps its offset.
  if (shadowMaterial && (shadowOffsetShare.x != 0 || shadowOffsetShare.y != 0)) {
    const Transform* above = puzzleParent->GetTransform().Parent();
    const Vec3 world = above ? above->LossyScale() : Vec3{1, 1, 1};
    shadowMaterial->offset = {shadowOffsetShare.x * scaledMaskSize.x * world.x,
                              shadowOffsetShare.y * scaledMaskSize.y * world.y};
  }
}

// In puzzleParent's unscaled units, with rows going down. For a hex mask of 1 by 1, cell (1, 2)
// lies at x 0.75 and y -2 + 0.5 = -1.5.
Vec2 PuzzleGrid::GridPosition(int x, int y) const {
  const Vec2 d = DensityOffset();
  Vec2 p{static_cast<float>(x) * (maskSize.x + d.x), -static_cast<float>(y) * maskSize.y + static_cast<float>(x) * d.y};
  if (x % 2 == 1) p.y += offset;
  return p;
}

void PuzzleGrid::AddOnePiece(int x, int y) {
  const int rows = gridSize.y;
  // With an even number of rows, odd triangle columns lose their first and last cell, one turned
  // and one upright, so the two kinds stay balanced. With four rows such a column keeps rows 1 and
  // 2.
  if (type == MasksType::Triangle && x % 2 == 1 && rows % 2 == 0 && (y == 0 || y == rows - 1)) return;

  World& world = GetWorld();
  Transform& parent = puzzleParent->GetTransform();

  SceneObject* piece = world.CreateObject(std::to_string(x) + ":" + std::to_string(y));
  auto* cellMask = piece->AddComponent<SpriteMask>();
  Transform& t = piece->GetTransform();
  t.SetParent(&parent, true);
  // Read after parenting, since the index doubles as the resting order of this piece's picture and
  // the front of its mask range.
  const int k = t.SiblingIndex();
  cellMask->SetRange(k, -1);
  t.SetLocalScale({1, 1, 1});
  t.SetLocalPosition(Vec3{GridPosition(x, y), 0});
  cellMask->sprite = mask;

  const bool turned = needToRotateEveryPiece && (x + y) % 2 == 1;
  t.SetLocalEulerAngles(turned ? Vec3{0, 0, 180} : Vec3{0, 0, 0});

  // The stencil stays on the home cell for the whole level, made before the piece gets anything else.
  SceneObject* stencil = world.Clone(*piece, &masksParent->GetTransform(), false);
  // Copied in world space, because masksParent gets the same scale as puzzleParent but not its
  // position.
  stencil->GetTransform().SetPosition(t.Position());
  stencil->GetComponent<SpriteMask>()->SetRange(-1, -2);

  // The mask sprite itself is drawn as the shadow. Shadow() finds this renderer on the piece's own
  // object, so the picture and the outline live on children.
  auto* shadow = piece->AddComponent<SpriteRenderer>();
  shadow->sprite = mask;
  shadow->material = shadowMaterial;
  shadow->sortingOrder = -1;

  auto* single = piece->AddComponent<PuzzleSinglePiece>();

  auto* collider = piece->AddComponent<PolygonCollider2D>();
  std::vector<Vec2> outline = collider->GetPath(0);
  // Compared point by point, so a mask with another outline is simplified afresh.
  if (outline != lastTracedOutline || lastSimplifiedOutline.empty()) {
    lastSimplifiedOutline = DouglasPeucker(outline, kColliderTolerance, true);
    lastTracedOutline = std::move(outline);
  }
  collider->SetPath(0, lastSimplifiedOutline);
  // The mark follows the full outline, not the simplified one. The local vector may have been
  // moved from by now, so the stored copy is passed.
  AddMark(*single, lastTracedOutline, turned);

  // Set just for the moment of cloning, so the copy shows inside masks; afterwards the background
  // goes back to showing outside them.
  spriteBG->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  SceneObject* copy = world.Clone(spriteBG->Object(), &t, true);
  auto* picture = copy->GetComponent<SpriteRenderer>();

  SceneObject* outlineObject = world.CreateObject("border");
  auto* outlineRenderer = outlineObject->AddComponent<SpriteRenderer>();
  outlineRenderer->sprite = turned ? border180 : border;
  outlineRenderer->sortingOrder = k + 1;
  single->border = outlineRenderer;
  single->spriteRenderer = picture;
  outlineObject->GetTransform().SetParent(&t, false);

  // Every copy lies exactly over the background, so the mask on a home cell reveals the part of
  // the picture that belongs there.
  copy->GetTransform().SetPosition(spriteBG->GetTransform().Position());
  if (picture) {
    picture->sortingOrder = k;
    ClipToMask(*picture, *cellMask);
  }
  spriteBG->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
}

bool PuzzleGrid::EveryCellCovered() const {
  if (!puzzleParent || !spriteBG || !spriteBG->sprite || !spriteBG->sprite->texture) return false;
  // Only an opaque picture hides what is under its pieces (its largest opaque rect is all of it, but for
  // the texels a fractional rect cuts).
  const SpritePtr& picture = spriteBG->sprite;
  const auto opaque = OpaqueRects::Of(GetWorld()).Get(picture);
  const float texW = static_cast<float>(picture->texture->Width()), texH = static_cast<float>(picture->texture->Height());
  // The opaque rect is a fraction of the texture and is compared in texels, with two to spare: a
  // picture 100 wide needs at least 98.
  if (!opaque || opaque->width * texW < picture->rect.width - 2 || opaque->height * texH < picture->rect.height - 2) {
    return false;
  }
  // Closer than a hundredth of a pixel: a tween's last step may leave a rounding error behind.
  constexpr float kTolerance = 1e-4f;
  // Stays false when there are no pieces, so an empty board never counts as covered.
  bool any = false;
  for (const Transform* child : puzzleParent->GetTransform().Children()) {
    const auto* piece = child->Object().GetComponent<PuzzleSinglePiece>();
    if (!piece) continue;
    any = true;
    const Vec3 p = child->Position(), s = child->LocalScale();
    const SpriteRenderer* copy = piece->spriteRenderer.Get();
    const SpriteMask* cut = piece->mask.Get();
    if (piece->isDragging || !copy || !copy->IsActiveAndEnabled() || copy->sprite != picture || copy->color.a < 1 || !cut ||
        !cut->IsActiveAndEnabled() || std::abs(p.x - piece->currentWorldPos.x) > kTolerance ||
        std::abs(p.y - piece->currentWorldPos.y) > kTolerance || std::abs(p.z) > kTolerance ||
        std::abs(s.x - 1) > kTolerance || std::abs(s.y - 1) > kTolerance) {
      return false;
    }
  }
  return any;
}

void PuzzleGrid::OnLateUpdate() {
  if (!masksParent) return;
  const bool covered = EveryCellCovered();
  for (const Transform* child : masksParent->GetTransform().Children()) {
    // Touches a stencil only when its state disagrees: enabled while covered, or disabled while
    // not.
    if (auto* stencil = child->Object().GetComponent<SpriteMask>(); stencil && stencil->Enabled() == covered) {
      stencil->SetEnabled(!covered);
    }
  }
}

void PuzzleGrid::AddMark(PuzzleSinglePiece& piece, const std::vector<Vec2>& outline, bool turned) {
  // Upright even on a turned piece, so its badge sits top-right and its arrow points down.
  SceneObject* object = GetWorld().CreateObject("Mark");
  Transform& t = object->GetTransform();
  t.SetParent(&piece.GetTransform(), false);
  t.SetLocalEulerAngles(turned ? Vec3{0, 0, 180} : Vec3{0, 0, 0});
  std::vector<Vec2> upright = outline;
  if (turned) {
    // The mark's half turn cancels the piece's, so the points are negated to land on the outline
    // again: (0.2, 0.5) is stored as (-0.2, -0.5) and turned back.
    for (Vec2& p : upright) p = -p;
  }
  auto* mark = object->AddComponent<OutlineMark>();
  mark->SetOutline(std::move(upright));
  mark->SetEnabled(false);
  piece.mark = mark;
  // The shorter side of the cell, in unscaled units; RefreshMark hands it to MarkLook.
  piece.markSize = std::min(maskSize.x, maskSize.y);
}

void PuzzleGrid::Describe(Inspector& in) {
  in.Field("type", type);
  in.Field("gridSize", gridSize);
  in.Field("gridScale", gridScale);
  in.Field("spriteBG", spriteBG);
  in.Field("sprite", sprite);
  in.Field("border", border);
  in.Field("border180", border180);
  in.ReadOnly("shadowMaterial", shadowMaterial ? shadowMaterial->name : std::string());
  in.Field("mask", mask);
  in.Field("puzzleParent", puzzleParent);
  in.Field("masksParent", masksParent);
  in.Field("shadowOffsetShare", shadowOffsetShare);
  in.Field("maskSize", maskSize);
  in.Field("scaledMaskSize", scaledMaskSize);
  in.Field("offset", offset);
  in.Field("needToRotateEveryPiece", needToRotateEveryPiece);
  in.Field("groupManager", groupManager);
}

}  // namespace jig
