/*
 * Turns two end values and a setter into a callback for Tweens::Start, for transforms and plain
 * floats. The tween is queued before the handle returns, so chained calls such as SetDelay take
 * effect from the first Tweens::Update if made right away.
 */
#include "engine/run/tween_helpers.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace jig {

namespace {

// Eases one transform value from `from` to `target` through its setter; the tween dies with the object.
using Setter = void (Transform::*)(Vec3);
Tween TransformTo(SceneObject& object, Setter set, Vec3 from, Vec3 target, float duration) {
  Transform* t = &object.GetTransform();
  // Holding the bare `t` relies on the tween being tied to `object`: Tweens::Update checks the
  // target before it calls this.
  return Tweens::Of(object.GetWorld()).Start(object, duration, [t, set, from, target](float k) {
    (t->*set)(k >= 1 ? target : Lerp(from, target, k));
  });
}

}  // namespace

Tween MoveTo(SceneObject& object, Vec3 target, float duration) {
  return TransformTo(object, &Transform::SetPosition, object.GetTransform().Position(), target, duration);
}

Tween LocalMoveTo(SceneObject& object, Vec3 target, float duration) {
  return TransformTo(object, &Transform::SetLocalPosition, object.GetTransform().LocalPosition(), target, duration);
}

Tween ScaleTo(SceneObject& object, Vec3 target, float duration) {
  return TransformTo(object, &Transform::SetLocalScale, object.GetTransform().LocalScale(), target, duration);
}

// Angles are interpolated as plain numbers: from 350 to 10 degrees the turn passes through 180,
// not across zero.
Tween RotateTo(SceneObject& object, Vec3 target, float duration) {
  return TransformTo(object, &Transform::SetLocalEulerAngles, object.GetTransform().LocalEulerAngles(), target,
                     duration);
}

Tween ValueTo(Handleable& owner, float from, float to, float duration, std::function<void(float)> setter) {
  // `owner` must belong to a scene object, whose world supplies the Tweens service.
  SceneObject* object = owner.HandleObject();
  return Tweens::Of(object->GetWorld()).Start(owner, duration, [from, to, setter = std::move(setter)](float k) {
    setter(k >= 1 ? to : Lerp(from, to, k));
  });
}

}  // namespace jig
