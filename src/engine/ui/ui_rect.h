// UiRect: an interface object's rectangle inside its parent's, as interface editors lay it out: anchors
// (0..1 of the parent), pivot, anchoredPosition of the pivot and sizeDelta; offsetMin / offsetMax are the
// lower-left / upper-right corners from the anchor rectangle (setting one updates the others). Canvas
// reference pixels, y up. The Transform's rotation and scale apply around the pivot, its position is
// unused. Make interface objects with CreateUiObject(world, name, parent).
#pragma once
#include <string>

#include "engine/core/math.h"
#include "engine/ui/ui_component.h"

namespace jig {

class World;
class SceneObject;

class UiRect final : public UiComponent {
  JIG_COMPONENT(UiRect)

 public:
  UiRect() = default;
  UiKind Kind() const override { return UiKind::Rect; }
  void Describe(Inspector& in) override;

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};

  // offsetMin = anchoredPosition - sizeDelta * pivot; offsetMax = anchoredPosition + sizeDelta * (1 - pivot).
  Vec2 OffsetMin() const;
  Vec2 OffsetMax() const;
  // Moves the lower-left (upper-right) corner only; the opposite corner stays where it is.
  void SetOffsetMin(Vec2 value);
  void SetOffsetMax(Vec2 value);
  // Anchors at one point with the given size: the usual fixed-size element.
  void SetFixed(Vec2 anchor, Vec2 position, Vec2 size);
  // Anchors 0..1 on both axes with the given corner insets: fills the parent.
  void SetStretch(Vec2 insetMin = {}, Vec2 insetMax = {});
  void SetSizeWithCurrentAnchors(int axis, float size);

  // The local rectangle, with the pivot at the origin (x, y is its lower-left corner). Rect() is the same.
  jig::Rect LocalRect() const;
  jig::Rect Rect() const { return LocalRect(); }
  // The rectangle in canvas reference pixels (origin at the lower-left of the screen, y up); the
  // bounding box when the object or a parent is rotated. Scale of the transforms is included.
  jig::Rect WorldRect() const;
  // The same in screen pixels: x, y is the top-left corner, y grows downwards (the driver's space).
  jig::Rect ScreenRect() const;
  Vec2 ScreenCenter() const { return ScreenRect().Center(); }

  // Extra scale used by a button's pressed feedback; multiplies the transform's scale when drawn.
  float feedbackScale = 1;
};

// A new interface object with a UiRect under `parent` (null: a root; give roots a Canvas).
SceneObject* CreateUiObject(World& world, std::string name, SceneObject* parent);

}  // namespace jig
