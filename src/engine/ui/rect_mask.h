// RectMask: clips the drawing and the hit tests of its object's subtree to its own rectangle (the
// viewport of a scroll view). Clipping is done on the CPU: axis-aligned quads are cut to the mask's
// rectangle (texture coordinates follow), so no stencil pass is needed; a rotated quad is kept whole
// when it meets the rectangle and dropped when it lies outside. Masks nest by intersection. With
// `hexagon` the drawing (not the hit tests) is cut further to the flat-topped hexagon inscribed in
// the rectangle, its points at the middle of the left and right sides: tiles of a honeycomb.
#pragma once
#include "engine/core/inspector.h"
#include "engine/ui/ui_component.h"

namespace jig {

class RectMask final : public UiComponent {
  JIG_COMPONENT(RectMask)

 public:
  RectMask() = default;
  UiKind Kind() const override { return UiKind::Mask; }
  void Describe(Inspector& in) override { in.Field("hexagon", hexagon); }

  bool hexagon = false;
};

}  // namespace jig
