/*
 * Appends the interface to the frame in three steps that must keep their order. The view goes
 * first, because the quads are laid out for its pixel projection. A visitor then walks the
 * canvases and lets each node's graphics emit into one shared sink, and the software cursor goes
 * straight into the list last, so that it lies on top and stays out of the sink's count.
 */
#include "engine/ui/ui_draw_list.h"

#include "engine/core/world.h"
#include "engine/input/cursor.h"
#include "engine/input/pointer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_layout.h"

namespace jig {

namespace {

class DrawVisitor final : public UiVisitor {
 public:
  explicit DrawVisitor(DrawList& list) : sink(list) {}

  bool BeginCanvas(const Canvas& canvas, const CanvasMetrics&) override {
    order = canvas.sortingOrder;
    return true;
  }

  bool Visit(const UiNode& node) override {
    if (node.alpha <= 0) return false;  // a fully faded group hides its whole subtree
    // Nested masks can only shrink the clip, so once it is empty nothing further down can show
    // either.
    if (node.clipped && (node.clip.width <= 0 || node.clip.height <= 0)) return false;
    if (node.graphicCount == 0) return true;
    sink.Begin(node, order);
    for (int i = 0; i < node.graphicCount; ++i) node.graphics[static_cast<size_t>(i)]->EmitQuads(node, sink);
    return true;
  }

  UiQuadSink sink;

 private:
  int order = 0;
};

}  // namespace

size_t BuildUiDrawList(World& world, DrawList& list) {
  const Vec2i screen = world.ScreenSize();
  ViewCmd view;
  view.viewProjection = Mat4::Ortho(0, static_cast<float>(screen.x), static_cast<float>(screen.y), 0, -1, 1);
  view.depthTest = false;
  view.clearDepth = true;
  view.label = "ui";
  list.commands.emplace_back(std::move(view));

  DrawVisitor visitor(list);
  WalkUi(world, visitor);

  if (const Cursor* cursor = world.FindService<Cursor>(); cursor && cursor->DrawsSoftware()) {
    const Pointer* pointer = world.FindService<Pointer>();
    if (pointer && pointer->HasPosition()) cursor->AppendSoftwareQuad(list, pointer->Position());
  }
  return visitor.sink.QuadCount();
}

}  // namespace jig
