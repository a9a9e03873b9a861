// Interface layout: anchors, pivot, anchored position and size give the rectangle; corner offsets and
// anchoredPosition/sizeDelta stay one description; nesting, transform scale and rotation; the canvas's
// scaling from 1080 x 1920 to other screens; the anchored-position tween.
#include "engine/ui/ui_layout.h"

#include <gtest/gtest.h>

#include "engine/run/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_tweens.h"
#include "support/ui_test_support.h"

namespace jig::test {
namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

struct LayoutCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expected;  // canvas reference pixels, lower-left origin
};

class UiLayout : public UiWorld {};

TEST_F(UiLayout, AnchorsPivotPositionAndSizeGiveTheRectangle) {
  const LayoutCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935, 100, 50}},
      {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 1060, 1880}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 100}, {10, 1800, 200, 100}},
      {"full-width bar hanging from the middle",
       {0, 0.5f},
       {1, 0.5f},
       {0.5f, 1},
       {0, 100},
       {0, 300},
       {0, 760, 1080, 300}},
      {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {50, 60}, {1025, 5, 50, 60}},
      {"stretched, pivot off centre, moved",
       {0.25f, 0},
       {0.75f, 1},
       {0.2f, 0.9f},
       {7, -9},
       {10, -100},
       {275, 81, 550, 1820}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* o = CreateUiObject(world, c.name, canvasObject);
    UiRect* r = o->GetComponent<UiRect>();
    r->anchorMin = c.anchorMin;
    r->anchorMax = c.anchorMax;
    r->pivot = c.pivot;
    r->anchoredPosition = c.anchoredPosition;
    r->sizeDelta = c.sizeDelta;
    const Rect w = r->WorldRect();
    ExpectRect(w, c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    // The corner offsets are the corners measured from the anchor rectangle.
    EXPECT_NEAR(w.x, c.anchorMin.x * 1080 + r->OffsetMin().x, 1e-3f);
    EXPECT_NEAR(w.y, c.anchorMin.y * 1920 + r->OffsetMin().y, 1e-3f);
    EXPECT_NEAR(w.xMax(), c.anchorMax.x * 1080 + r->OffsetMax().x, 1e-3f);
    EXPECT_NEAR(w.yMax(), c.anchorMax.y * 1920 + r->OffsetMax().y, 1e-3f);
    // Rect() is local, with the pivot at the origin.
    ExpectRect(r->LocalRect(), -c.pivot.x * w.width, -c.pivot.y * w.height, w.width, w.height);
  }
}

TEST_F(UiLayout, SettingOneCornerOffsetMovesOnlyThatCorner) {
  SceneObject* o = CreateUiObject(world, "Panel", canvasObject);
  UiRect* r = o->GetComponent<UiRect>();
  r->anchorMin = {0, 0};
  r->anchorMax = {1, 0.5f};
  r->pivot = {0.3f, 0.8f};
  r->anchoredPosition = {4, 6};
  r->sizeDelta = {-8, 20};
  const Vec2 max0 = r->OffsetMax();

  r->SetOffsetMin({0, -369});
  EXPECT_NEAR(r->OffsetMin().x, 0, 1e-4f);
  EXPECT_NEAR(r->OffsetMin().y, -369, 1e-4f);
  EXPECT_NEAR(r->OffsetMax().x, max0.x, 1e-4f);
  EXPECT_NEAR(r->OffsetMax().y, max0.y, 1e-4f);

  r->SetOffsetMax({0, -603});
  EXPECT_NEAR(r->OffsetMin().y, -369, 1e-4f);
  EXPECT_NEAR(r->OffsetMax().y, -603, 1e-4f);
  // A panel slid down: its lower edge 369 under the bottom, its upper edge 603 under the middle line.
  ExpectRect(r->WorldRect(), 0, -369, 1080, 960 - 603 + 369);
  // anchoredPosition/sizeDelta describe the same rectangle.
  EXPECT_NEAR(r->sizeDelta.y, -603 - -369, 1e-3f);
  EXPECT_NEAR(r->anchoredPosition.y, -369 + r->sizeDelta.y * 0.8f, 1e-3f);
}

TEST_F(UiLayout, AContentThatGrowsDownwardsKeepsItsTop) {
  // A list anchored to the top of its parent that gains 160 units per added row.
  SceneObject* o = CreateUiObject(world, "List", canvasObject);
  UiRect* r = o->GetComponent<UiRect>();
  r->anchorMin = {0, 1};
  r->anchorMax = {1, 1};
  r->pivot = {0.5f, 1};
  r->sizeDelta = {0, 0};
  const Vec2 pivotBefore = r->anchoredPosition;
  for (int packs = 1; packs <= 3; ++packs) {
    r->SetOffsetMin({0, r->OffsetMax().y + 180 - 160.0f * packs});
    // The top stays on the pivot, which does not move; one pack leaves the lower edge 20 above the
    // top (a negative height), three packs put it 300 below.
    EXPECT_EQ(r->anchoredPosition, pivotBefore);
    EXPECT_NEAR(r->LocalRect().yMax(), 0, 1e-3f);
    EXPECT_NEAR(r->LocalRect().height, 160.0f * packs - 180, 1e-3f);
    EXPECT_NEAR(r->OffsetMin().y - r->OffsetMax().y, 180 - 160.0f * packs, 1e-3f);
  }
}

TEST_F(UiLayout, NestedRectanglesAndTransformScaleAndRotation) {
  SceneObject* panel = Box("Panel", {0, 0}, {300, 400}, {400, 600});  // centre (300, 400)
  SceneObject* inner = CreateUiObject(world, "Inner", panel);
  inner->GetComponent<UiRect>()->SetStretch({10, 20}, {30, 40});
  SceneObject* corner = Box("Corner", {1, 1}, {-5, -5}, {50, 50}, inner);
  corner->GetComponent<UiRect>()->pivot = {1, 1};

  ExpectRect(inner->GetComponent<UiRect>()->WorldRect(), 110, 120, 360, 540);
  ExpectRect(corner->GetComponent<UiRect>()->WorldRect(), 415, 605, 50, 50);

  // Scale works around the pivot of the scaled object and carries down to its children.
  panel->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  ExpectRect(panel->GetComponent<UiRect>()->WorldRect(), 200, 250, 200, 300);
  ExpectRect(corner->GetComponent<UiRect>()->WorldRect(), 300 + 0.5f * (415 - 300), 400 + 0.5f * (605 - 400), 25, 25);

  // A half turn about z leaves a centred box in place but puts its lower-left corner at the upper-right.
  panel->GetTransform().SetLocalScale({1, 1, 1});
  panel->GetTransform().SetLocalEulerAngles({0, 0, 180});
  ExpectRect(panel->GetComponent<UiRect>()->WorldRect(), 100, 100, 400, 600);
  const UiPlacement p = PlaceUiObject(*panel);
  const Vec2 lowerLeft = MapCorners(p.toCanvas, p.rect)[0];
  EXPECT_NEAR(lowerLeft.x, 500, 1e-2f);
  EXPECT_NEAR(lowerLeft.y, 700, 1e-2f);
  ExpectRect(corner->GetComponent<UiRect>()->WorldRect(), 600 - 465, 800 - 655, 50, 50);
}

struct ScreenCase {
  Vec2i screen;
  ScreenMatchMode mode;
  float match;
  float scale;
  Vec2 canvasSize;
};

TEST_F(UiLayout, CanvasScalesTheReferenceResolutionToTheScreen) {
  const ScreenCase cases[] = {
      {{1080, 1920}, ScreenMatchMode::Expand, 0, 1, {1080, 1920}},
      {{540, 960}, ScreenMatchMode::Expand, 0, 0.5f, {1080, 1920}},
      {{1440, 1920}, ScreenMatchMode::Expand, 0, 1, {1440, 1920}},  // wider: room at the sides
      {{1080, 2400}, ScreenMatchMode::Expand, 0, 1, {1080, 2400}},  // taller: room above and below
      {{1440, 1920}, ScreenMatchMode::Shrink, 0, 1440.0f / 1080, {1080, 1440}},
      {{1440, 1920}, ScreenMatchMode::MatchWidthOrHeight, 1, 1, {1440, 1920}},
      {{2160, 960}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1, {2160, 960}},  // log-space mean of 2 and 0.5
  };
  Canvas* canvas = canvasObject->GetComponent<Canvas>();
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " " << EnumName(c.mode));
    world.SetScreenSize(c.screen);
    canvas->screenMatchMode = c.mode;
    canvas->matchWidthOrHeight = c.match;
    const CanvasMetrics m = canvas->Metrics();
    EXPECT_NEAR(m.scale, c.scale, 1e-4f);
    EXPECT_NEAR(m.size.x, c.canvasSize.x, 1e-2f);
    EXPECT_NEAR(m.size.y, c.canvasSize.y, 1e-2f);
  }
}

TEST_F(UiLayout, ScreenRectIsInScreenPixelsFromTheTopLeft) {
  world.SetScreenSize({540, 960});
  SceneObject* top = Box("TopBar", {0.5f, 1}, {0, -100}, {1080, 200});
  SceneObject* low = Box("Low", {0, 0}, {100, 150}, {100, 100});
  // Reference y 1720..1920 of 1920 -> screen (half size, y down) 0..100.
  ExpectRect(top->GetComponent<UiRect>()->ScreenRect(), 0, 0, 540, 100);
  // Reference (50..150, 100..200) -> screen x 25..75, y (1920 - 200) / 2 = 860 .. 910.
  ExpectRect(low->GetComponent<UiRect>()->ScreenRect(), 25, 860, 50, 50);
  const Vec2 c = low->GetComponent<UiRect>()->ScreenCenter();
  EXPECT_NEAR(c.x, 50, 1e-3f);
  EXPECT_NEAR(c.y, 885, 1e-3f);
}

TEST_F(UiLayout, AnchoredPositionTweenEasesOutAndEndsExactly) {
  SceneObject* ribbon = Box("Ribbon", {0.5f, 0.5f}, {0, 1000}, {100, 100});
  UiRect* r = ribbon->GetComponent<UiRect>();
  Tween t = AnchorPosYTo(*r, 250, 0.7f);
  bool done = false;
  t.OnComplete([&] { done = true; });
  world.Step(0.35f);
  // Ease-out quadratic at half time: three quarters of the way.
  EXPECT_NEAR(r->anchoredPosition.y, 1000 + (250 - 1000) * 0.75f, 1e-2f);
  EXPECT_FALSE(done);
  world.Step(0.36f);
  EXPECT_TRUE(done);
  EXPECT_EQ(r->anchoredPosition.y, 250);

  Tween both = AnchorPosTo(*r, {30, 40}, 1);
  world.Destroy(ribbon);
  Step();
  EXPECT_FALSE(both.IsActive());  // died with its target
}

}  // namespace
}  // namespace jig::test
