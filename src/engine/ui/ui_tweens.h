// Interface tweens: the anchored position of a UiRect, and fades of a Graphic's or a CanvasGroup's
// alpha. Like every tween they use the ease-out quadratic curve unless told otherwise, never snap to
// whole units, end exactly on the target and die with their target.
//   AnchorPosTo(ribbon, {0, restY}, 0.7f);   FadeTo(panelGroup, 0, 0.3f).OnComplete(...);
#pragma once
#include "engine/core/math.h"
#include "engine/run/tween.h"

namespace jig {

class UiRect;
class Graphic;
class CanvasGroup;

Tween AnchorPosTo(UiRect& rect, Vec2 target, float duration);
// Only the y of the anchored position moves; x stays as it is (and may be changed meanwhile).
Tween AnchorPosYTo(UiRect& rect, float targetY, float duration);
Tween SizeDeltaTo(UiRect& rect, Vec2 target, float duration);
Tween FadeTo(Graphic& graphic, float alpha, float duration);
Tween FadeTo(CanvasGroup& group, float alpha, float duration);

}  // namespace jig
