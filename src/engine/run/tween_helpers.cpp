#include "engine/run/tween_helpers.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace jig {

Tween MoveTo(SceneObject& object, Vec3 target, float duration) {
  Transform* t = &object.GetTransform();
  const Vec3 from = t->Position();
  return object.GetWorld().GetTweens().Start(
      object, duration, [t, from, target](float k) { t->SetPosition(k >= 1 ? target : Lerp(from, target, k)); });
}

Tween LocalMoveTo(SceneObject& object, Vec3 target, float duration) {
  Transform* t = &object.GetTransform();
  const Vec3 from = t->LocalPosition();
  return object.GetWorld().GetTweens().Start(
      object, duration, [t, from, target](float k) { t->SetLocalPosition(k >= 1 ? target : Lerp(from, target, k)); });
}

Tween ScaleTo(SceneObject& object, Vec3 target, float duration) {
  Transform* t = &object.GetTransform();
  const Vec3 from = t->LocalScale();
  return object.GetWorld().GetTweens().Start(
      object, duration, [t, from, target](float k) { t->SetLocalScale(k >= 1 ? target : Lerp(from, target, k)); });
}

Tween RotateTo(SceneObject& object, Vec3 target, float duration) {
  Transform* t = &object.GetTransform();
  const Vec3 from = t->LocalEulerAngles();
  return object.GetWorld().GetTweens().Start(object, duration, [t, from, target](float k) {
    t->SetLocalEulerAngles(k >= 1 ? target : Lerp(from, target, k));
  });
}

Tween ValueTo(Handleable& owner, float from, float to, float duration, std::function<void(float)> setter) {
  SceneObject* object = owner.HandleObject();
  return object->GetWorld().GetTweens().Start(
      owner, duration, [from, to, setter = std::move(setter)](float k) { setter(k >= 1 ? to : Lerp(from, to, k)); });
}

}  // namespace jig
