// Graphic: the base of everything the interface draws (Image, Text): a colour, whether it catches taps
// (raycastTarget) and how it turns into quads. UiQuadSink is where a graphic's quads go: it maps them
// from the object's local rectangle to screen pixels, cuts them to the enclosing RectMask and skips
// what is invisible. `tint` is the run-time multiplier of a Button's pressed/disabled look.
#pragma once
#include <array>
#include <cstddef>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_component.h"

namespace jig {

struct UiNode;

class UiQuadSink {
 public:
  explicit UiQuadSink(DrawList& list) : list(list) {}
  void Begin(const UiNode& node, int sortingOrder);
  // A rectangle of the node's local space (pivot at the origin) with texture coordinates `uv`
  // (0..1 of the texture, v up). snapToPixels puts an unrotated quad's corner on a whole screen pixel
  // (crisp text); it never changes the quad's size.
  void Add(const Rect& local, const Rect& uv, const Texture* texture, Color color, bool snapToPixels = false);
  size_t QuadCount() const { return quads; }

 private:
  void AddInHexagon(const std::array<Vec2, 4>& corners, const Rect& uv, const Texture* texture, Color color);
  void Emit(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs, const Texture* texture, Color color,
            bool snap);
  DrawList& list;
  const UiNode* node = nullptr;
  int sortingOrder = 0;
  size_t quads = 0;
};

class Graphic : public UiComponent {
 public:
  UiKind Kind() const override { return UiKind::Graphic; }
  virtual void EmitQuads(const UiNode& node, UiQuadSink& sink) = 0;
  // color x tint, with the alpha of the CanvasGroups above.
  Color DrawColor(const UiNode& node) const;

  Color color = Color::White();
  bool raycastTarget = true;
  Color tint = Color::White();  // set by a Button; not a saved field

 protected:
  Graphic() = default;
  Graphic(const Graphic& other) : UiComponent(other), color(other.color), raycastTarget(other.raycastTarget) {}
  void DescribeGraphic(Inspector& in) {
    in.Field("color", color);
    in.Field("raycastTarget", raycastTarget);
  }
};

}  // namespace jig
