// OutlineMark: a mark drawn along a closed outline in the object's local units: a piece's shape
// (SetOutline) or a rectangle (SetRectangle), in a MarkStyle. It is how every state of a piece that must
// read without colour is shown (selected, lifted, focused, hinted, placed): put it on a child of the
// piece and enable or disable it. It follows MarkContrast by itself: in high contrast it draws
// Emphasised(style). A mesh in vertex colours; in a depth-tested pass give it a z in front of its piece.
//   auto* mark = child->AddComponent<OutlineMark>();  mark->SetOutline(outline);  mark->SetStyle(style);
#pragma once
#include <vector>

#include "engine/render/mark_style.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer_base.h"

namespace jig {

class OutlineMark final : public Renderer {
  JIG_COMPONENT(OutlineMark)

 public:
  Color color = Color::White();  // times the style's colours (a fade)

  void SetOutline(std::vector<Vec2> points);
  void SetRectangle(Vec2 size);
  void SetStyle(const MarkStyle& value);
  const MarkStyle& Style() const { return style; }
  const std::vector<Vec2>& Outline() const { return outline; }
  // The style drawn now: Emphasised(Style()) while the world's marks are in high contrast.
  MarkStyle DrawnStyle() const;
  // The mesh drawn now, rebuilt when the outline, the style or the contrast changed.
  const Mesh& DrawnMesh() const;

  Aabb Bounds() const override;
  bool HasSomethingToDraw() const override;
  void AppendCommands(DrawListWriter& out, StencilTest stencil) const override;
  void Describe(Inspector& in) override;

 private:
  std::vector<Vec2> outline;
  MarkStyle style;
  mutable MeshPtr mesh;  // shared by copies until either changes: never edited, only replaced
  mutable MarkStyle meshStyle;
};

}  // namespace jig
