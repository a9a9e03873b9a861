// The common animations of scene objects: move (world or local position), scale and rotate.
// The start value is taken when the tween is made; the end value is reached exactly.
//   MoveTo(piece, target, 0.2f).OnComplete([&] { ... });
#pragma once
#include "engine/core/math.h"
#include "engine/run/tween.h"

namespace jig {

class SceneObject;

Tween MoveTo(SceneObject& object, Vec3 worldTarget, float duration);
Tween LocalMoveTo(SceneObject& object, Vec3 localTarget, float duration);
Tween ScaleTo(SceneObject& object, Vec3 localScale, float duration);
inline Tween ScaleTo(SceneObject& object, float uniformScale, float duration) {
  return ScaleTo(object, Vec3{uniformScale, uniformScale, uniformScale}, duration);
}
Tween RotateTo(SceneObject& object, Vec3 localEulerTarget, float duration);
// A plain value animated from `from` to `to`, handed to `setter` every frame; tied to `owner`.
Tween ValueTo(Handleable& owner, float from, float to, float duration, std::function<void(float)> setter);

}  // namespace jig
