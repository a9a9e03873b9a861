// MarkFrame: an OutlineMark's stroke for the interface: a ring around the object's UiRect (outset
// outwards) in a MarkStyle, solid, dashed or double, rim under ink, thickened like every mark while
// MarkContrast is high. Badges are left to world marks. It catches no taps.
//   auto* ring = focusObject->AddComponent<MarkFrame>();  ring->style = MarkLook(MarkKind::Focus, 120);
#pragma once
#include "engine/render/mark_style.h"
#include "engine/ui/graphic.h"

namespace jig {

class MarkFrame final : public Graphic {
  JIG_COMPONENT(MarkFrame)

 public:
  MarkFrame() { raycastTarget = false; }

  MarkStyle style;
  // The style drawn now: Emphasised(style) while the world's marks are in high contrast.
  MarkStyle DrawnStyle() const;

  void EmitQuads(const UiNode& node, UiQuadSink& sink) override;
  void Describe(Inspector& in) override;
};

}  // namespace jig
