// BannerInset: keeps an interface rectangle clear of the advert banner's slot (BannerSlot): its
// bottom edge, or its whole position, sits `base` pixels of its parent above the slot, and follows
// it when the slot opens or collapses.
#pragma once

#include "engine/core/component.h"

namespace jig {

class BannerInset final : public Component {
  JIG_COMPONENT(BannerInset)
 public:
  enum class Keep {
    BottomEdge,  // a stretched rectangle's bottom edge moves; its top stays
    Position,    // a fixed rectangle moves up or down whole
    Height,      // a rectangle hanging from its top edge (pivot at the top) grows or shrinks; any
                 // scale of its own included, and kept as the parent's size changes
  };

  // Adds the inset to `object` (which has a UiRect) and lays it out at once.
  static BannerInset& Attach(SceneObject& object, Keep keep, float base = 0);

  void OnEnable() override { Apply(); }
  void OnLateUpdate() override {
    if (keep == Keep::Height) Apply();
  }
  void OnDestroy() override;
  void Describe(Inspector& inspector) override;

  // Lays the rectangle out for the slot's current height.
  void Apply();

  Keep keep = Keep::BottomEdge;
  float base = 0;
};

}  // namespace jig
