// ScrollView: drags its `content` rectangle inside its viewport (the `viewport` rectangle, or the
// scroll view's own), vertically by default, with inertia after release and either an elastic pull
// back or a hard clamp at the content's edges. `content` may be replaced at any time (movement stops
// and the new content is brought inside the bounds). A disabled ScrollView ignores drags and stays
// where it is. The mouse wheel over the viewport scrolls it too. verticalNormalizedPosition: 1 shows the top of the content, 0 its bottom.
#pragma once
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/ui_component.h"

namespace jig {

class UiRect;

enum class ScrollMovement { Unrestricted, Elastic, Clamped };
const char* EnumName(ScrollMovement movement);

class ScrollView final : public UiComponent {
  JIG_COMPONENT(ScrollView)

 public:
  ScrollView() = default;
  ScrollView(const ScrollView& other);
  UiKind Kind() const override { return UiKind::Scroll; }
  void Describe(Inspector& in) override;
  void OnLateUpdate() override;
  void OnDisable() override;

  Ref<UiRect> content;
  Ref<UiRect> viewport;  // null: the scroll view's own rectangle
  bool horizontal = false;
  bool vertical = true;
  ScrollMovement movementType = ScrollMovement::Elastic;
  float elasticity = 0.1f;  // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  static constexpr float kWheelStepPixels = 120;  // canvas reference pixels a wheel step scrolls

  Vec2 Velocity() const { return velocity; }
  void StopMovement() { velocity = {}; }
  bool IsDragging() const { return dragging; }
  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  float HorizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);

  // Scrolls at once (within the bounds) so that a rectangle of the content, in canvas reference
  // pixels, comes inside the viewport: keyboard focus moving onto a button out of view.
  void Reveal(const Rect& canvasRect);

  // The gesture, in canvas reference pixels; called by UiEventSystem. Ignored while disabled.
  void BeginDrag(Vec2 canvasPoint);
  void Drag(Vec2 canvasPoint);
  void EndDrag();

  // How far the content would have to move (in its parent's space) to sit within the bounds, when
  // moved by `delta` first. Zero when it is inside.
  Vec2 CalculateOffset(Vec2 delta) const;

 private:
  struct Bounds {
    Vec2 min, max;
    Vec2 Size() const { return max - min; }
  };
  struct Frame {
    Bounds view, content;  // in the content's parent's local space
    bool ok = false;
  };
  Frame Measure() const;
  bool AxisOn(int axis) const { return axis == 0 ? horizontal : vertical; }
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(int axis, float value);
  // A canvas point in the content's parent's local space.
  bool ToContentParent(Vec2 canvasPoint, Vec2& out) const;
  void SetContentPosition(Vec2 position);
  void ScrollByWheel(UiRect& content);

  Vec2 velocity{};
  bool dragging = false;
  Vec2 pointerStart{};
  Vec2 contentStart{};
  Vec2 previousPosition{};
  bool havePrevious = false;
  const UiRect* lastContent = nullptr;
};

}  // namespace jig
