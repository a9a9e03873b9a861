// Drawing the interface: the "ui" view over screen pixels, quads in hierarchy order and canvas
// sorting order, RectMask clipping on the CPU (texture coordinates follow), to a hexagon too, nine-slice corners,
// group alpha, the pressed scale, rotated objects and the software cursor as the last quad.
#include <gtest/gtest.h>

#include <cmath>
#include <variant>
#include <vector>

#include "engine/input/cursor.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_draw_list.h"
#include "support/ui_test_support.h"

namespace jig::test {
namespace {

struct UiDraw {
  std::vector<QuadCmd> quads;
  const ViewCmd* view = nullptr;
};

class UiDrawing : public UiWorld {
 protected:
  UiDraw Build() {
    list.Clear();
    BuildUiDrawList(world, list);
    UiDraw out;
    bool inUi = false;
    for (const DrawCommand& c : list.commands) {
      if (const auto* v = std::get_if<ViewCmd>(&c)) {
        inUi = v->label == "ui";
        if (inUi) out.view = v;
      } else if (const auto* q = std::get_if<QuadCmd>(&c); q && inUi) {
        out.quads.push_back(*q);
      }
    }
    return out;
  }
  static std::vector<uint64_t> Sources(const UiDraw& d) {
    std::vector<uint64_t> ids;
    for (const QuadCmd& q : d.quads) ids.push_back(q.sourceId);
    return ids;
  }
  SceneObject* ImageBox(const std::string& name, Vec2 position, Vec2 size, SceneObject* parent = nullptr) {
    SceneObject* o = Box(name, {0.5f, 0.5f}, position, size, parent);
    o->AddComponent<Image>();
    return o;
  }
  static SpritePtr SolidSprite(int w, int h, float ppu = 100) {
    return Sprite::Create(std::make_shared<Texture>(w, h, Rgba8{255, 255, 255, 255}), {0.5f, 0.5f}, ppu, "solid");
  }
  DrawList list;
};

void ExpectCorner(const Vec3& c, float x, float y) {
  EXPECT_NEAR(c.x, x, 1e-3f);
  EXPECT_NEAR(c.y, y, 1e-3f);
}

TEST_F(UiDrawing, ViewIsScreenPixelsAndQuadsLandWhereTheRectIs) {
  world.SetScreenSize({540, 960});
  SceneObject* o = ImageBox("Box", {0, 0}, {200, 100});  // canvas 440..640, 910..1010
  o->GetComponent<Image>()->color = {1, 0, 0, 1};
  const UiDraw d = Build();
  ASSERT_NE(d.view, nullptr);
  // Screen pixels, top-left origin: (0, 0) maps to clip (-1, 1), (540, 960) to (1, -1).
  const Vec3 topLeft = d.view->viewProjection.TransformPoint({0, 0, 0});
  const Vec3 bottomRight = d.view->viewProjection.TransformPoint({540, 960, 0});
  EXPECT_NEAR(topLeft.x, -1, 1e-5f);
  EXPECT_NEAR(topLeft.y, 1, 1e-5f);
  EXPECT_NEAR(bottomRight.x, 1, 1e-5f);
  EXPECT_NEAR(bottomRight.y, -1, 1e-5f);
  ASSERT_EQ(d.quads.size(), 1u);
  const QuadCmd& q = d.quads[0];
  ExpectCorner(q.corners[0], 220, 505);  // lower-left
  ExpectCorner(q.corners[2], 320, 455);  // upper-right
  EXPECT_EQ(q.color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(q.texture, nullptr);  // no sprite: plain colour
  EXPECT_EQ(q.sourceId, o->InstanceId());
}

TEST_F(UiDrawing, HierarchyOrderThenCanvasSortingOrder) {
  SceneObject* panel = ImageBox("Panel", {0, 0}, {800, 800});
  SceneObject* first = ImageBox("First", {-100, 0}, {100, 100}, panel);
  SceneObject* child = ImageBox("FirstChild", {0, 0}, {50, 50}, first);
  SceneObject* second = ImageBox("Second", {100, 0}, {100, 100}, panel);
  SceneObject* hidden = ImageBox("Hidden", {0, 200}, {100, 100}, panel);
  hidden->SetActive(false);
  SceneObject* low = CreateCanvas(world, "Behind", -3);
  SceneObject* back = ImageBox("Back", {0, 0}, {100, 100}, low);
  EXPECT_EQ(Sources(Build()), (std::vector<uint64_t>{back->InstanceId(), panel->InstanceId(), first->InstanceId(),
                                                     child->InstanceId(), second->InstanceId()}));
  second->GetTransform().SetSiblingIndex(0);
  first->GetComponent<Image>()->SetEnabled(false);  // a switched-off image draws nothing, its children still do
  EXPECT_EQ(Sources(Build()), (std::vector<uint64_t>{back->InstanceId(), panel->InstanceId(), second->InstanceId(),
                                                     child->InstanceId()}));
}

TEST_F(UiDrawing, RectMaskCutsQuadsAndTheirTextureCoordinates) {
  SceneObject* view = Box("Viewport", {0.5f, 0.5f}, {0, 0}, {400, 400});  // canvas 340..740, 760..1160
  view->AddComponent<RectMask>();
  SceneObject* half = ImageBox("HalfOut", {200, 0}, {200, 100}, view);  // x 640..840: the right half is cut
  half->GetComponent<Image>()->sprite = SolidSprite(64, 32);
  SceneObject* out = ImageBox("Outside", {0, 400}, {100, 100}, view);
  (void)out;
  SceneObject* nested = Box("Nested", {0.5f, 0.5f}, {0, -150}, {100, 100}, view);  // inner mask 490..590, 760..860
  nested->AddComponent<RectMask>();
  SceneObject* deep = ImageBox("Deep", {0, 0}, {300, 300}, nested);  // cut to the overlap of both masks

  const UiDraw d = Build();
  ASSERT_EQ(d.quads.size(), 2u);
  const QuadCmd& q = d.quads[0];
  EXPECT_EQ(q.sourceId, half->InstanceId());
  ExpectCorner(q.corners[0], 640, 1920 - 910);
  ExpectCorner(q.corners[2], 740, 1920 - 1010);
  EXPECT_NEAR(q.uvs[0].x, 0, 1e-5f);
  EXPECT_NEAR(q.uvs[2].x, 0.5f, 1e-5f);
  EXPECT_NEAR(q.uvs[2].y, 1, 1e-5f);
  const QuadCmd& r = d.quads[1];
  EXPECT_EQ(r.sourceId, deep->InstanceId());
  ExpectCorner(r.corners[0], 490, 1920 - 760);
  ExpectCorner(r.corners[2], 590, 1920 - 860);
}

// A hexagon mask: what is drawn is the picture inside the flat-topped hexagon inscribed in the
// mask's rectangle, no more and no less, each corner's texture coordinates where the picture has them.
TEST_F(UiDrawing, AHexagonMaskCutsThePictureToItsHexagon) {
  SceneObject* window = Box("Window", {0.5f, 0.5f}, {0, 0}, {200, 100});  // canvas 440..640, 910..1010
  window->AddComponent<RectMask>()->hexagon = true;
  SceneObject* picture = ImageBox("Picture", {30, 0}, {300, 300}, window);  // canvas 420..720, 810..1110
  picture->GetComponent<Image>()->sprite = SolidSprite(8, 8);
  SceneObject* inner = ImageBox("Inner", {0, 0}, {40, 40}, window);  // wholly inside: drawn whole

  const auto triangleArea = [](const QuadCmd& q) {
    const Vec3 a = q.corners[0], b = q.corners[1], c = q.corners[2];
    return std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
  };
  const UiDraw d = Build();
  float pictureArea = 0, innerArea = 0;
  for (const QuadCmd& q : d.quads) {
    EXPECT_EQ(q.corners[2].x, q.corners[3].x);  // a triangle: its last two corners meet
    EXPECT_EQ(q.corners[2].y, q.corners[3].y);
    (q.sourceId == picture->InstanceId() ? pictureArea : innerArea) += triangleArea(q);
    for (size_t i = 0; i < 4; ++i) {
      const float dx = std::fabs(q.corners[i].x - 540), dy = std::fabs((1920 - q.corners[i].y) - 960);
      EXPECT_LE(dy, 50 + 1e-3f);
      EXPECT_LE(dx, 100 - dy + 1e-3f) << "inside the slanted edges";
      if (q.sourceId != picture->InstanceId()) continue;
      EXPECT_NEAR(q.uvs[i].x, (q.corners[i].x - 420) / 300, 1e-4f);
      EXPECT_NEAR(q.uvs[i].y, ((1920 - q.corners[i].y) - 810) / 300, 1e-4f);
    }
  }
  EXPECT_NEAR(pictureArea, 0.75f * 200 * 100, 0.5f);
  EXPECT_NEAR(innerArea, 40 * 40, 0.5f);
  (void)inner;
}

TEST_F(UiDrawing, SlicedImageKeepsItsCornersAtTheirPixelSize) {
  SceneObject* o = ImageBox("Frame", {0, 0}, {300, 100});  // canvas 390..690, 910..1010
  Image* image = o->GetComponent<Image>();
  SpritePtr sprite = SolidSprite(40, 40);
  sprite->borderLeft = sprite->borderRight = sprite->borderBottom = sprite->borderTop = 10;
  image->sprite = sprite;
  image->type = ImageType::Sliced;
  UiDraw d = Build();
  ASSERT_EQ(d.quads.size(), 9u);
  // The lower-left piece: 10 x 10 reference pixels with the texture's 10-pixel corner.
  ExpectCorner(d.quads[0].corners[0], 390, 1920 - 910);
  ExpectCorner(d.quads[0].corners[2], 400, 1920 - 920);
  EXPECT_NEAR(d.quads[0].uvs[2].x, 0.25f, 1e-5f);
  // The middle piece stretches; its texture stays the sprite's middle.
  ExpectCorner(d.quads[4].corners[0], 400, 1920 - 920);
  ExpectCorner(d.quads[4].corners[2], 680, 1920 - 1000);
  EXPECT_NEAR(d.quads[4].uvs[0].x, 0.25f, 1e-5f);
  EXPECT_NEAR(d.quads[4].uvs[2].x, 0.75f, 1e-5f);

  // Twice the pixels per unit: the corners are half as large.
  sprite->pixelsPerUnit = 200;
  d = Build();
  ExpectCorner(d.quads[0].corners[2], 395, 1920 - 915);
  // A rectangle thinner than both borders shares its height between them.
  sprite->pixelsPerUnit = 100;
  o->GetComponent<UiRect>()->sizeDelta = {300, 10};
  d = Build();
  ASSERT_EQ(d.quads.size(), 6u);  // no middle row left
  EXPECT_NEAR(d.quads[0].corners[0].y - d.quads[0].corners[2].y, 5, 1e-3f);
  image->fillCenter = false;
}

TEST_F(UiDrawing, FilledAndAspectFittedImages) {
  SceneObject* o = ImageBox("Bar", {0, 0}, {400, 100});  // canvas 340..740, 910..1010
  Image* image = o->GetComponent<Image>();
  image->sprite = SolidSprite(64, 16);
  image->type = ImageType::Filled;
  image->fillAmount = 0.25f;
  image->fillOrigin = 1;  // from the right
  UiDraw d = Build();
  ASSERT_EQ(d.quads.size(), 1u);
  ExpectCorner(d.quads[0].corners[0], 640, 1920 - 910);
  EXPECT_NEAR(d.quads[0].uvs[0].x, 0.75f, 1e-5f);
  image->fillAmount = 0;
  EXPECT_TRUE(Build().quads.empty());

  // A 4:1 sprite fitted into a 400 x 400 box keeps its shape around the pivot.
  image->type = ImageType::Simple;
  image->preserveAspect = true;
  o->GetComponent<UiRect>()->sizeDelta = {400, 400};  // canvas 340..740, 760..1160
  d = Build();
  ExpectCorner(d.quads[0].corners[0], 340, 1920 - 910);
  ExpectCorner(d.quads[0].corners[2], 740, 1920 - 1010);
}

TEST_F(UiDrawing, GroupsFadeWholePanelsAndPressedButtonsShrink) {
  SceneObject* panel = ImageBox("Panel", {0, 0}, {600, 600});
  SceneObject* inner = ImageBox("Inner", {0, 0}, {200, 100}, panel);
  inner->GetComponent<Image>()->color = {1, 1, 1, 0.8f};
  CanvasGroup* group = panel->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  UiDraw d = Build();
  ASSERT_EQ(d.quads.size(), 2u);
  EXPECT_NEAR(d.quads[0].color.a, 0.5f, 1e-5f);
  EXPECT_NEAR(d.quads[1].color.a, 0.4f, 1e-5f);
  group->alpha = 0;
  EXPECT_TRUE(Build().quads.empty());

  group->alpha = 1;
  Button* button = inner->AddComponent<Button>();
  button->transition = ButtonTransition::Scale;
  button->SetPressed(true);
  d = Build();
  EXPECT_NEAR(d.quads[1].corners[1].x - d.quads[1].corners[0].x, 200 * 0.95f, 1e-3f);
}

TEST_F(UiDrawing, ARotatedImageTurnsItsCorners) {
  SceneObject* arrow = ImageBox("Arrow", {0, 0}, {100, 50});  // canvas 490..590, 935..985
  arrow->GetTransform().SetLocalEulerAngles({0, 0, 180});
  const UiDraw d = Build();
  ASSERT_EQ(d.quads.size(), 1u);
  // The texture's lower-left corner is now drawn at the upper-right.
  EXPECT_NEAR(d.quads[0].uvs[0].x, 0, 1e-6f);
  ExpectCorner(d.quads[0].corners[0], 590, 1920 - 985);
}

TEST_F(UiDrawing, SoftwareCursorIsTheLastQuadAtThePointer) {
  ImageBox("Box", {0, 0}, {100, 100});
  auto image = std::make_shared<Texture>(32, 48, Rgba8{0, 0, 0, 255});
  Cursor::Of(world).SetCursor(image, {4, 6}, CursorMode::ForceSoftware);
  Queue(PointerEventType::Move, {300, 200});
  Step();
  const UiDraw d = Build();
  ASSERT_EQ(d.quads.size(), 2u);
  const QuadCmd& c = d.quads.back();
  EXPECT_EQ(c.texture, image.get());
  ExpectCorner(c.corners[3], 296, 194);  // top-left = pointer - hot spot
  ExpectCorner(c.corners[1], 328, 242);  // bottom-right, the image's own pixel size
}

}  // namespace
}  // namespace jig::test
