/*
 * Turns a child image and mirrors download progress while enabled. Enabling sets the visibility of
 * the first two children once, and OnUpdate then does the per-frame work. Disabling hides only the
 * progress label; the two children stay as they are.
 */
#include "jigsaw/panels/control_ui_spinner.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "jigsaw/packs/image_download_script.h"

namespace jig {

void LoadingSpinner::Describe(Inspector& in) {
  in.Field("degreesPerSecond", degreesPerSecond);
  in.Field("downloader", downloader);
  in.Field("progressLabel", progressLabel);
}

void LoadingSpinner::OnEnable() {
  Transform& t = GetTransform();
  if (t.ChildCount() > 0) t.Child(0)->Object().SetActive(false);
  if (t.ChildCount() > 1) t.Child(1)->Object().SetActive(true);
  if (progressLabel) {
    progressLabel->text.clear();
    progressLabel->Object().SetActive(true);
  }
}

void LoadingSpinner::OnDisable() {
  if (progressLabel) progressLabel->Object().SetActive(false);
}

void LoadingSpinner::OnUpdate() {
  if (progressLabel && downloader) progressLabel->text = downloader->packProgressText;
  Transform& t = GetTransform();
  if (t.ChildCount() < 2) return;
  Transform& image = *t.Child(1);
  // Scaled by frame time, so the speed does not depend on the frame rate: at -360, a 0.5 s frame
  // adds -180 degrees.
  const float z = image.LocalEulerAngles().z + degreesPerSecond * GetWorld().GetTime().deltaTime;
  image.SetLocalEulerAngles({0, 0, z});
}

}  // namespace jig
