/*
 * Shows the second child in place of the first when enabled, then turns it a little each frame.
 */
#include "jigsaw/control_ui_spinner.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace jig {

void LoadingSpinner::Describe(Inspector& in) { in.Field("degreesPerSecond", degreesPerSecond); }

void LoadingSpinner::OnEnable() {
  Transform& t = GetTransform();
  if (t.ChildCount() > 0) t.Child(0)->Object().SetActive(false);
  if (t.ChildCount() > 1) t.Child(1)->Object().SetActive(true);
}

void LoadingSpinner::OnUpdate() {
  Transform& t = GetTransform();
  if (t.ChildCount() < 2) return;
  Transform& image = *t.Child(1);
  // Scaling by the frame time keeps the speed independent of frame rate: 90 degrees per second
  // over 0.5 s adds 45.
  const float z = image.LocalEulerAngles().z + degreesPerSecond * GetWorld().GetTime().deltaTime;
  image.SetLocalEulerAngles({0, 0, z});
}

}  // namespace jig
