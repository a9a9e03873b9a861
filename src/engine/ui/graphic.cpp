/*
 * Turns graphics into screen-space quad commands. Begin stores a pointer to the node, which has to
 * stay alive through the Add calls that follow. Add maps a local rectangle to the canvas, clips it
 * there, converts it to screen pixels and appends one command to the draw list; before a Begin it
 * drops everything.
 */
#include "engine/ui/graphic.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/ui_layout.h"

namespace jig {

Color Graphic::DrawColor(const UiNode& node) const {
  Color c = color * tint;
  c.a *= node.alpha;
  return c;
}

void UiQuadSink::Begin(const UiNode& n, int order) {
  node = &n;
  sortingOrder = order;
}

void UiQuadSink::Add(const Rect& local, const Rect& uvIn, const Texture* texture, Color color, bool snap) {
  if (!node || color.a <= 0 || local.width == 0 || local.height == 0) return;
  const UiMatrix& m = node->toCanvas;
  std::array<Vec2, 4> corners = MapCorners(m, local);
  Rect uv = uvIn;
  const bool aligned = m.IsAxisAligned() && local.width > 0 && local.height > 0;
  if (node->clipped) {
    if (aligned) {
      const Rect full{corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
      const Rect cut = Intersect(full, node->clip);
      if (cut.width <= 0 || cut.height <= 0) return;
      if (cut != full) {
        // Texture coordinates shrink in proportion to the part of the quad that stays.
        const float u0 = uv.x + (cut.x - full.x) / full.width * uv.width;
        // For example, a quad 100 wide whose left 25 are cut off starts a quarter of the way into
        // its uv width and keeps 0.75 of it.
        const float v0 = uv.y + (cut.y - full.y) / full.height * uv.height;
        uv = {u0, v0, uv.width * cut.width / full.width, uv.height * cut.height / full.height};
        corners = {Vec2{cut.x, cut.y}, Vec2{cut.xMax(), cut.y}, Vec2{cut.xMax(), cut.yMax()}, Vec2{cut.x, cut.yMax()}};
      }
    } else {
      // A quad that is not aligned is tested by its bounding box only and is never cut.
      const Rect box = Intersect(BoundingBox(corners), node->clip);
      if (box.width <= 0 || box.height <= 0) return;
    }
  }
  const CanvasMetrics& cm = *node->metrics;
  QuadCmd q;
  for (size_t i = 0; i < 4; ++i) {
    const Vec2 s = cm.ToScreen(corners[i]);
    q.corners[i] = Vec3{s.x, s.y, 0};
  }
  if (snap && aligned) {
    // corners[3] is the upper-left corner: the top-left of the quad on screen.
    const float dx = std::round(q.corners[3].x) - q.corners[3].x;
    const float dy = std::round(q.corners[3].y) - q.corners[3].y;
    // All four corners get the same shift, so the size is unchanged: a top-left at (10.4, 20.7)
    // moves everything by (-0.4, +0.3).
    for (Vec3& c : q.corners) c += Vec3{dx, dy, 0};
  }
  q.uvs = {Vec2{uv.x, uv.y}, Vec2{uv.xMax(), uv.y}, Vec2{uv.xMax(), uv.yMax()}, Vec2{uv.x, uv.yMax()}};
  q.texture = texture;
  q.color = color;
  q.sourceId = node->object->InstanceId();
  q.sortingOrder = sortingOrder;
  list.commands.emplace_back(q);
  ++quads;
}

}  // namespace jig
