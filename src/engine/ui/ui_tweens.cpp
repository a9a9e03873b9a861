#include "engine/ui/ui_tweens.h"

#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"

namespace jig {

Tween AnchorPosTo(UiRect& rect, Vec2 target, float duration) {
  UiRect* r = &rect;
  const Vec2 from = rect.anchoredPosition;
  return rect.GetWorld().GetTweens().Start(
      rect, duration, [r, from, target](float k) { r->anchoredPosition = k >= 1 ? target : Lerp(from, target, k); });
}

Tween AnchorPosYTo(UiRect& rect, float target, float duration) {
  UiRect* r = &rect;
  const float from = rect.anchoredPosition.y;
  return rect.GetWorld().GetTweens().Start(
      rect, duration, [r, from, target](float k) { r->anchoredPosition.y = k >= 1 ? target : Lerp(from, target, k); });
}

Tween SizeDeltaTo(UiRect& rect, Vec2 target, float duration) {
  UiRect* r = &rect;
  const Vec2 from = rect.sizeDelta;
  return rect.GetWorld().GetTweens().Start(
      rect, duration, [r, from, target](float k) { r->sizeDelta = k >= 1 ? target : Lerp(from, target, k); });
}

Tween FadeTo(Graphic& graphic, float alpha, float duration) {
  Graphic* g = &graphic;
  const float from = graphic.color.a;
  return graphic.GetWorld().GetTweens().Start(
      graphic, duration, [g, from, alpha](float k) { g->color.a = k >= 1 ? alpha : Lerp(from, alpha, k); });
}

Tween FadeTo(CanvasGroup& group, float alpha, float duration) {
  CanvasGroup* g = &group;
  const float from = group.alpha;
  return group.GetWorld().GetTweens().Start(
      group, duration, [g, from, alpha](float k) { g->alpha = k >= 1 ? alpha : Lerp(from, alpha, k); });
}

}  // namespace jig
