/*
 * Scrolls by writing the content's anchoredPosition, whether the movement comes from a drag, the
 * wheel, Reveal or the motion in OnLateUpdate. Measure puts content and view into the space of the
 * content's parent, and CalculateOffset tells from it how far a planned move would leave the
 * bounds. Drag moves the content only; OnLateUpdate derives the velocity from the change between
 * frames and uses it after release to coast or spring back. BeginDrag has to succeed before Drag
 * does anything.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/wheel.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_rect.h"

namespace jig {

namespace {

float Axis(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
float& AxisRef(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far an over-pulled content follows the finger: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  // An over-pull of 100 in a view of 100 gives 1 - 1 / 1.55, about 0.355, so the content moves
  // 35.5. The result stays below viewSize however long the pull.
  const float k = 1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1);
  return k * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target (the usual smooth-damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  // A cheap approximation of exp(-x), which keeps the step stable for long frames too.
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // True when the step has reached or passed the target, from either side: the value then lands on
  // it and the velocity becomes zero, so the spring does not swing past.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = dt > 0 ? (output - target) / dt : 0;
  }
  return output;
}

Rect LocalBox(const UiPlacement& of, const UiMatrix& canvasToLocal) {
  // All four corners are mapped because a rotated object turns into a tilted quad; its bounding
  // box then stands for it.
  std::array<Vec2, 4> corners = MapCorners(of.toCanvas, of.rect);
  for (Vec2& c : corners) c = canvasToLocal.Apply(c);
  return BoundingBox(corners);
}

}  // namespace

const char* EnumName(ScrollMovement m) {
  switch (m) {
    case ScrollMovement::Unrestricted:
      return "Unrestricted";
    case ScrollMovement::Elastic:
      return "Elastic";
    case ScrollMovement::Clamped:
      return "Clamped";
  }
  return "Elastic";
}

// Copies the settings only. Velocity, drag state and lastContent keep their defaults, so a copy
// starts at rest. A new setting has to be added to this list by hand.
ScrollView::ScrollView(const ScrollView& other)
    : UiComponent(other),
      content(other.content),
      viewport(other.viewport),
      horizontal(other.horizontal),
      vertical(other.vertical),
      movementType(other.movementType),
      elasticity(other.elasticity),
      inertia(other.inertia),
      decelerationRate(other.decelerationRate) {}

void ScrollView::Describe(Inspector& in) {
  in.Field("content", content);
  in.Field("viewport", viewport);
  in.Field("horizontal", horizontal);
  in.Field("vertical", vertical);
  in.Field("movementType", movementType);
  in.Field("elasticity", elasticity);
  in.Field("inertia", inertia);
  in.Field("decelerationRate", decelerationRate);
  in.ReadOnly("velocity", velocity);
  in.ReadOnly("verticalNormalizedPosition", VerticalNormalizedPosition());
}

ScrollView::Frame ScrollView::Measure() const {
  Frame f;
  const UiRect* c = content.Get();
  if (!c) return f;
  const Transform* parent = c->GetTransform().Parent();
  UiMatrix canvasToLocal;
  if (parent) {
    // A parent matrix without an inverse, such as one scaled to zero, leaves `ok` false, and the
    // callers then move nothing.
    const std::optional<UiMatrix> inv = PlaceUiObject(parent->Object()).toCanvas.Inverse();
    if (!inv) return f;
    canvasToLocal = *inv;
  }
  const SceneObject& viewObject = viewport ? viewport->Object() : Object();
  const Rect view = LocalBox(PlaceUiObject(viewObject), canvasToLocal);
  const Rect box = LocalBox(PlaceUiObject(c->Object()), canvasToLocal);
  f.view = {{view.x, view.y}, {view.xMax(), view.yMax()}};
  Vec2 size{box.width, box.height};
  Vec2 center = box.Center();
  // Content smaller than the view is treated as view-sized, placed by its pivot (top-pivoted content
  // rests against the top).
  const Vec2 excess = f.view.Size() - size;
  // For a view 300 high and content 100 high with pivot 1, the excess is 200: the centre goes down
  // by 100 and the size becomes 300, so the top edge stays where it was.
  for (int axis = 0; axis < 2; ++axis) {
    if (Axis(excess, axis) > 0) {
      AxisRef(center, axis) -= Axis(excess, axis) * (Axis(c->pivot, axis) - 0.5f);
      AxisRef(size, axis) = Axis(f.view.Size(), axis);
    }
  }
  f.content = {center - size * 0.5f, center + size * 0.5f};
  f.ok = true;
  return f;
}

Vec2 ScrollView::CalculateOffset(Vec2 delta) const {
  Vec2 offset{};
  if (movementType == ScrollMovement::Unrestricted) return offset;
  const Frame f = Measure();
  if (!f.ok) return offset;
  for (int axis = 0; axis < 2; ++axis) {
    if (!AxisOn(axis)) continue;
    const float lo = Axis(f.content.min, axis) + Axis(delta, axis);
    const float hi = Axis(f.content.max, axis) + Axis(delta, axis);
    // With the view at 0 to 300, content at 20 to 520 gives minOffset -20 and moves down; content
    // at -250 to 250 gives maxOffset 50 and moves up. Both cannot hold at once, because Measure
    // makes the content at least as large as the view. The small tolerance keeps rounding errors
    // from counting as out of bounds.
    const float minOffset = Axis(f.view.min, axis) - lo;
    const float maxOffset = Axis(f.view.max, axis) - hi;
    if (minOffset < -0.001f) {
      AxisRef(offset, axis) = minOffset;
    } else if (maxOffset > 0.001f) {
      AxisRef(offset, axis) = maxOffset;
    }
  }
  return offset;
}

bool ScrollView::ToContentParent(Vec2 canvasPoint, Vec2& out) const {
  const Transform* parent = content ? content->GetTransform().Parent() : nullptr;
  if (!parent) {
    out = canvasPoint;
    return true;
  }
  const std::optional<UiMatrix> inv = PlaceUiObject(parent->Object()).toCanvas.Inverse();
  if (!inv) return false;
  out = inv->Apply(canvasPoint);
  return true;
}

void ScrollView::SetContentPosition(Vec2 position) {
  UiRect* c = content.Get();
  if (!c) return;
  // An axis that is switched off keeps its position, so callers may pass a full vector.
  if (horizontal) c->anchoredPosition.x = position.x;
  if (vertical) c->anchoredPosition.y = position.y;
}

void ScrollView::Reveal(const Rect& r) {
  UiRect* c = content.Get();
  const UiRect* view = viewport ? viewport.Get() : Object().GetComponent<UiRect>();
  if (!c || !view || !IsActiveAndEnabled()) return;
  const Rect v = view->WorldRect();
  // Content moved by +d shows what lay d below; an item taller than the view shows its top.
  const auto shift = [](float lo, float hi, float viewLo, float viewHi) {
    if (hi - lo > viewHi - viewLo || hi > viewHi) return viewHi - hi;
    if (lo < viewLo) return viewLo - lo;
    return 0.0f;
  };
  Vec2 position = c->anchoredPosition;
  if (vertical) position.y += shift(r.y, r.yMax(), v.y, v.yMax());
  if (horizontal) position.x += shift(r.x, r.xMax(), v.x, v.xMax());
  // Trims the move at the content's ends, so revealing an item near the edge opens no gap beyond
  // it.
  if (movementType != ScrollMovement::Unrestricted) position += CalculateOffset(position - c->anchoredPosition);
  // Leftover speed would carry the item out of view again.
  velocity = {};
  SetContentPosition(position);
}

void ScrollView::BeginDrag(Vec2 canvasPoint) {
  if (!IsActiveAndEnabled() || !content) return;
  // The start point is kept in the space of the content's parent, the same space Drag converts to;
  // if that fails, no drag begins.
  if (!ToContentParent(canvasPoint, pointerStart)) return;
  contentStart = content->anchoredPosition;
  dragging = true;
}

void ScrollView::Drag(Vec2 canvasPoint) {
  if (!dragging || !IsActiveAndEnabled() || !content) return;
  Vec2 local;
  if (!ToContentParent(canvasPoint, local)) return;
  // Counted from the start of the gesture and not from the last event, so what the bounds hold
  // back does not add up and the content meets the finger again on the way back.
  Vec2 position = contentStart + (local - pointerStart);
  const Vec2 offset = CalculateOffset(position - content->anchoredPosition);
  // First puts the content fully on the edge; Elastic then gives part of the pull back. Pulled 100
  // too far in a view of 100, the offset is -100 and the content ends 35.5 past the edge.
  position += offset;
  if (movementType == ScrollMovement::Elastic) {
    const Frame f = Measure();
    for (int axis = 0; axis < 2; ++axis) {
      if (Axis(offset, axis) != 0)
        AxisRef(position, axis) -= RubberDelta(Axis(offset, axis), Axis(f.view.Size(), axis));
    }
  }
  SetContentPosition(position);
}

void ScrollView::EndDrag() { dragging = false; }

void ScrollView::OnDisable() {
  dragging = false;
  velocity = {};
  havePrevious = false;
}

// The wheel over the viewport moves the content a fixed distance a step, stopping at its ends
// (no elastic overshoot: there is no release to spring back from).
void ScrollView::ScrollByWheel(UiRect& c) {
  const Wheel* wheel = GetWorld().FindService<Wheel>();
  if (!wheel || wheel->StepsThisFrame() == 0 || !IsActiveAndEnabled()) return;
  const UiRect* view = viewport ? viewport.Get() : Object().GetComponent<UiRect>();
  if (!view || !view->ScreenRect().Contains(wheel->Position())) return;
  // A step away from the player shows what lies above (or to the left).
  const float distance = wheel->StepsThisFrame() * kWheelStepPixels;
  Vec2 position = c.anchoredPosition;
  if (vertical) position.y -= distance;
  // The wheel moves the content sideways only when vertical scrolling is off.
  if (horizontal && !vertical) position.x += distance;
  if (movementType != ScrollMovement::Unrestricted) position += CalculateOffset(position - c.anchoredPosition);
  velocity = {};
  SetContentPosition(position);
}

void ScrollView::OnLateUpdate() {
  UiRect* c = content.Get();
  // Comes before the null test, so taking the content away also stops the movement. The old
  // pointer is only compared, never followed.
  if (c != lastContent) {
    // New content: whatever the old one was doing does not carry over.
    lastContent = c;
    velocity = {};
    dragging = false;
    havePrevious = false;
  }
  if (!c) return;
  // Unscaled time keeps scrolling independent of the game's time scale. Zero must return here, as
  // the velocity below divides by it.
  const float dt = GetWorld().GetTime().unscaledDeltaTime;
  if (dt <= 0) return;

  if (!dragging) ScrollByWheel(*c);
  // Measured after the wheel has moved the content, so the motion below starts from the new
  // position.
  const Vec2 offset = CalculateOffset({});
  if (!dragging && (offset != Vec2{} || velocity != Vec2{})) {
    Vec2 position = c->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
      float& v = AxisRef(velocity, axis);
      if (!AxisOn(axis)) {
        v = 0;
        continue;
      }
      if (movementType == ScrollMovement::Elastic && Axis(offset, axis) != 0) {
        const float now = Axis(c->anchoredPosition, axis);
        const float bound = now + Axis(offset, axis);
        // The spring takes over the coasting velocity, so content thrown past its edge slows down
        // and returns without a jerk.
        AxisRef(position, axis) = SmoothDamp(now, bound, v, elasticity, dt);
        if (std::fabs(v) < 1) {
          // The spring's tail would crawl for seconds over the last fraction of a pixel: land on the edge.
          v = 0;
          if (std::fabs(bound - Axis(position, axis)) < 0.5f) AxisRef(position, axis) = bound;
        }
      } else if (inertia) {
        // The power makes the slowing independent of the frame rate: the default 0.135 keeps about
        // 0.967 of the speed per frame at 60 frames a second.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        AxisRef(position, axis) += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == ScrollMovement::Clamped) position += CalculateOffset(position - c->anchoredPosition);
    SetContentPosition(position);
  }
  // havePrevious keeps the first frame after a reset from reading a jump as speed. The blend takes
  // about a sixth of the new value at 60 frames a second, so one still frame before release does
  // not kill the throw.
  if (dragging && inertia && havePrevious) {
    const Vec2 moved = (c->anchoredPosition - previousPosition) / dt;
    velocity = Lerp(velocity, moved, std::min(1.0f, dt * 10));
  }
  // Recorded on frames without a drag too, so the first frame of a drag compares with the frame
  // just before it.
  previousPosition = c->anchoredPosition;
  havePrevious = true;
}

float ScrollView::NormalizedPosition(int axis) const {
  const Frame f = Measure();
  if (!f.ok) return 0;
  const float contentSize = Axis(f.content.Size(), axis), viewSize = Axis(f.view.Size(), axis);
  // Content that fits has nothing to scroll and would divide by zero, so the answer is just 1 or
  // 0.
  if (contentSize <= viewSize + 1e-4f) return Axis(f.view.min, axis) > Axis(f.content.min, axis) ? 1.0f : 0.0f;
  return (Axis(f.view.min, axis) - Axis(f.content.min, axis)) / (contentSize - viewSize);
}

void ScrollView::SetNormalizedPosition(int axis, float value) {
  UiRect* c = content.Get();
  const Frame f = Measure();
  if (!c || !f.ok) return;
  const float hidden = Axis(f.content.Size(), axis) - Axis(f.view.Size(), axis);
  // The inverse of NormalizedPosition: with the view at 0 to 300 and content 800 high, 500 is
  // hidden, and value 1 puts the content's lower edge at -500, its top level with the view's. The
  // value is not limited to 0..1, and the axis moves even when its scrolling is off.
  const float wantedMin = Axis(f.view.min, axis) - value * hidden;
  AxisRef(c->anchoredPosition, axis) += wantedMin - Axis(f.content.min, axis);
  AxisRef(velocity, axis) = 0;
}

float ScrollView::VerticalNormalizedPosition() const { return NormalizedPosition(1); }
void ScrollView::SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(1, value); }
float ScrollView::HorizontalNormalizedPosition() const { return NormalizedPosition(0); }
void ScrollView::SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(0, value); }

}  // namespace jig
