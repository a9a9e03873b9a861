/*
 * Edits a rectangle's anchors and offsets, and asks the layout for the resulting rectangles. The
 * rectangles are not cached: each query places the object again from its root, so it reflects the
 * current fields of all its ancestors but costs a climb through them.
 */
#include "engine/ui/ui_rect.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_layout.h"

namespace jig {

void UiRect::Describe(Inspector& in) {
  in.Field("anchorMin", anchorMin);
  in.Field("anchorMax", anchorMax);
  in.Field("pivot", pivot);
  in.Field("anchoredPosition", anchoredPosition);
  in.Field("sizeDelta", sizeDelta);
  in.ReadOnly("offsetMin", OffsetMin());
  in.ReadOnly("offsetMax", OffsetMax());
  // The namespace is needed because the member function Rect() hides the type inside the class.
  const jig::Rect r = LocalRect();
  in.ReadOnly("size", Vec2{r.width, r.height});
}

Vec2 UiRect::OffsetMin() const {
  return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vec2 UiRect::OffsetMax() const {
  return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

// Size and pivot position change together to hold the upper-right corner. With pivot 0.5, position
// 0 and size 100, moving the corner from -50 to -30 gives size 80 and position 10, so the other
// corner stays at 50.
void UiRect::SetOffsetMin(Vec2 value) {
  const Vec2 shift = value - OffsetMin();
  sizeDelta -= shift;
  anchoredPosition += Vec2{shift.x * (1 - pivot.x), shift.y * (1 - pivot.y)};
}

void UiRect::SetOffsetMax(Vec2 value) {
  const Vec2 shift = value - OffsetMax();
  sizeDelta += shift;
  anchoredPosition += Vec2{shift.x * pivot.x, shift.y * pivot.y};
}

void UiRect::SetFixed(Vec2 anchor, Vec2 position, Vec2 size) {
  anchorMin = anchorMax = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

void UiRect::SetStretch(Vec2 insetMin, Vec2 insetMax) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  SetOffsetMin(insetMin);
  // Negated because an inset points inwards: 10 puts the upper-right corner at -10 from its
  // anchor.
  SetOffsetMax(-insetMax);
}

void UiRect::SetSizeWithCurrentAnchors(int axis, float size) {
  // The size the anchors alone give comes from the parent; sizeDelta makes up the difference.
  const jig::Rect current = LocalRect();
  if (axis == 0) {
    // If the anchors span 200 and sizeDelta is -20, the width is 180; asking for 150 adds -30, and
    // 200 - 50 gives 150.
    sizeDelta.x += size - current.width;
  } else {
    sizeDelta.y += size - current.height;
  }
}

Rect UiRect::LocalRect() const { return PlaceUiObject(Object()).rect; }

Rect UiRect::WorldRect() const {
  const UiPlacement p = PlaceUiObject(Object());
  return BoundingBox(MapCorners(p.toCanvas, p.rect));
}

Rect UiRect::ScreenRect() const {
  const UiPlacement p = PlaceUiObject(Object());
  const jig::Rect r = BoundingBox(MapCorners(p.toCanvas, p.rect));
  const float s = p.metrics.scale;
  // Flips y: with a screen height of 1000, scale 0.5 and yMax 1800, the top edge lies at 1000 -
  // 900 = 100.
  return {r.x * s, p.metrics.screen.y - r.yMax() * s, r.width * s, r.height * s};
}

SceneObject* CreateUiObject(World& world, std::string name, SceneObject* parent) {
  SceneObject* object = world.CreateObject(std::move(name), parent ? &parent->GetTransform() : nullptr);
  object->AddComponent<UiRect>();
  return object;
}

}  // namespace jig
