/*
 * Positions a UiRect above the banner slot: Attach subscribes the component to the slot's
 * OnChanged, and Apply recomputes the layout from base plus the slot's height.
 */
#include "services/banner_inset.h"

#include <algorithm>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"
#include "services/banner_slot.h"

namespace jig {

BannerInset& BannerInset::Attach(SceneObject& object, Keep keep, float base) {
  BannerInset* inset = object.GetComponent<BannerInset>();
  // The listener is added only with a new component, so attaching again just changes keep and
  // base, without a second subscription.
  if (!inset) {
    inset = object.AddComponent<BannerInset>();
    BannerSlot::Of(object.GetWorld()).OnChanged.Add(inset, [inset] { inset->Apply(); });
  }
  inset->keep = keep;
  inset->base = base;
  inset->Apply();
  return *inset;
}

void BannerInset::OnDestroy() { BannerSlot::Of(GetWorld()).OnChanged.Remove(this); }

void BannerInset::Describe(Inspector& inspector) {
  std::string kept = keep == Keep::BottomEdge ? "BottomEdge" : "Position";
  inspector.Field("keep", kept);
  inspector.Field("base", base);
}

void BannerInset::Apply() {
  UiRect* rect = Object().GetComponent<UiRect>();
  if (!rect) return;
  const float bottom = base + BannerSlot::Of(GetWorld()).Height();
  switch (keep) {
    case Keep::BottomEdge:
      rect->SetOffsetMin({rect->OffsetMin().x, bottom});
      break;
    case Keep::Position:
      rect->anchoredPosition.y = bottom;
      break;
    // The top is measured from the parent's bottom and the gap is divided by the scale. With
    // parent height 1920, anchor 1, position -200, base 20 and an open slot of 150, top is 1720
    // and bottom 170; at scale 0.5 the height becomes 3100.
    case Keep::Height: {
      const Transform* parent = GetTransform().Parent();
      const UiRect* parentRect = parent ? parent->Object().GetComponent<UiRect>() : nullptr;
      const float scale = GetTransform().LocalScale().y;
      if (!parentRect || scale <= 0) return;
      const Rect around = parentRect->LocalRect();
      const float top = rect->anchorMin.y * around.height + rect->anchoredPosition.y;
      rect->sizeDelta.y = std::max(0.0f, (top - bottom) / scale);
      break;
    }
  }
}

}  // namespace jig
