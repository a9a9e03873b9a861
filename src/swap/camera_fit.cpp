/*
 * Sizes an orthographic camera from the screen's aspect each time Fit runs, then fits the backdrop
 * to the resulting view. The order matters: the backdrop's size is taken from the orthographicSize
 * set just before it.
 */
#include "swap/camera_fit.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "services/banner_slot.h"

namespace jig {

// With extents 8 and 4.5, an aspect of 0.5 needs 4.5 / 0.5 = 9, so 9 wins; at aspect 1 the
// height's 8 does. The negated test also catches NaN, which would slip past aspect <= 0.
float CameraFit::SizeFor(float aspect, float halfHeight, float halfWidth) {
  if (!(aspect > 0)) return halfHeight;
  return std::max(halfHeight, halfWidth / aspect);
}

// A slot of full height gives 0. With halfHeight 8 a reference pixel is 16 / 1920 units, so a slot
// 120 pixels short gives 120 * 0.5 / 120 = 0.5.
float CameraFit::LiftFor(float slotHeight, float halfHeight) {
  constexpr float kReferenceHeight = 1920;
  return (BannerSlot::kHeight - slotHeight) * 0.5f * (2 * halfHeight / kReferenceHeight);
}

void CameraFit::Fit() {
  Camera* camera = Object().GetComponent<Camera>();
  if (!camera || !camera->orthographic) return;
  const Vec2i screen = GetWorld().ScreenSize();
  if (screen.x <= 0 || screen.y <= 0) return;
  const float aspect = static_cast<float>(screen.x) / static_cast<float>(screen.y);
  camera->orthographicSize = SizeFor(aspect, minHalfHeight, minHalfWidth);
  if (followsBannerSlot) {
    // The backdrop moves with the view, so its edge never shows.
    const float lift = LiftFor(BannerSlot::Of(GetWorld()).Height(), minHalfHeight);
    for (SceneObject* o : {&Object(), backdrop ? &backdrop->Object() : nullptr}) {
      if (!o) continue;
      Transform& t = o->GetTransform();
      if (const Vec3 p = t.Position(); p.y != lift) t.SetPosition({p.x, lift, p.z});
    }
  }
  if (SpriteRenderer* r = backdrop.Get()) {
    // A little larger than the view, so rounding never shows a seam at the screen's edge.
    const float h = camera->orthographicSize * 2 + 0.5f;
    const Vec2 size{h * aspect + 0.5f, h};
    if (!r->hasSize || r->size != size) r->SetSize(size);
  }
}

void CameraFit::Describe(Inspector& in) {
  in.Field("minHalfHeight", minHalfHeight);
  in.Field("minHalfWidth", minHalfWidth);
  in.Field("backdrop", backdrop);
  in.Field("followsBannerSlot", followsBannerSlot);
}

}  // namespace jig
