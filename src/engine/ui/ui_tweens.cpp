#include "engine/ui/ui_tweens.h"

#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"

namespace jig {

namespace {

// Animates one field of a component from its value now to `target`; the tween dies with the
// component that holds the field.
template <typename V>
Tween FieldTo(Component& owner, V& field, V target, float duration) {
  V* f = &field;
  const V from = field;
  return Tweens::Of(owner.GetWorld()).Start(owner, duration, [f, from, target](float k) {
    *f = k >= 1 ? target : Lerp(from, target, k);
  });
}

}  // namespace

Tween AnchorPosTo(UiRect& rect, Vec2 target, float duration) {
  return FieldTo(rect, rect.anchoredPosition, target, duration);
}

Tween AnchorPosYTo(UiRect& rect, float target, float duration) {
  return FieldTo(rect, rect.anchoredPosition.y, target, duration);
}

Tween SizeDeltaTo(UiRect& rect, Vec2 target, float duration) { return FieldTo(rect, rect.sizeDelta, target, duration); }

Tween FadeTo(Graphic& graphic, float alpha, float duration) {
  return FieldTo(graphic, graphic.color.a, alpha, duration);
}

Tween FadeTo(CanvasGroup& group, float alpha, float duration) { return FieldTo(group, group.alpha, alpha, duration); }

}  // namespace jig
