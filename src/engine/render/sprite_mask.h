// SpriteMask: a sprite-shaped stencil; it is never drawn itself. Its shape is where the sprite's
// alpha exceeds alphaCutoff, placed by its object's transform. With the custom range on it acts on
// renderers whose sorting order o satisfies backSortingOrder < o <= frontSortingOrder; with it off it
// acts on every renderer. Renderers choose through their maskInteraction whether to be cut by it.
//   mask->SetRange(200, 199);   // now reveals only renderers at order 200
#pragma once
#include <array>

#include "engine/core/component.h"
#include "engine/render/renderer_base.h"
#include "engine/render/sprite.h"

namespace jig {

class SpriteMask final : public Component {
  JIG_COMPONENT(SpriteMask)

 public:
  SpritePtr sprite;
  float alphaCutoff = 0.2f;
  bool isCustomRangeActive = false;
  int frontSortingOrder = 0;
  int backSortingOrder = 0;

  // Switches the custom range on with these orders.
  void SetRange(int front, int back) {
    isCustomRangeActive = true;
    frontSortingOrder = front;
    backSortingOrder = back;
  }
  bool ActsOn(int order) const {
    return !isCustomRangeActive || (backSortingOrder < order && order <= frontSortingOrder);
  }
  // The mask quad in world space, lower-left first, counter-clockwise.
  std::array<Vec3, 4> WorldCorners() const;
  Aabb Bounds() const;

  void Describe(Inspector& in) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace jig
