#include "engine/ui/graphic.h"

#include <cmath>
#include <vector>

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
        const float v0 = uv.y + (cut.y - full.y) / full.height * uv.height;
        uv = {u0, v0, uv.width * cut.width / full.width, uv.height * cut.height / full.height};
        corners = {Vec2{cut.x, cut.y}, Vec2{cut.xMax(), cut.y}, Vec2{cut.xMax(), cut.yMax()}, Vec2{cut.x, cut.yMax()}};
      }
    } else {
      const Rect box = Intersect(BoundingBox(corners), node->clip);
      if (box.width <= 0 || box.height <= 0) return;
    }
  }
  if (node->hexClipped && aligned) {
    AddInHexagon(corners, uv, texture, color);
    return;
  }
  Emit(corners, {Vec2{uv.x, uv.y}, Vec2{uv.xMax(), uv.y}, Vec2{uv.xMax(), uv.yMax()}, Vec2{uv.x, uv.yMax()}}, texture,
       color, snap && aligned);
}

// The axis-aligned quad (canvas corners, lower-left first) cut to the node's hexagon: the convex
// polygon left after clipping it by the hexagon's six edges, drawn as a fan of triangles (quads
// whose last two corners meet), each corner's texture coordinates where the quad's own put them.
void UiQuadSink::AddInHexagon(const std::array<Vec2, 4>& corners, const Rect& uv, const Texture* texture,
                              Color color) {
  const Rect& h = node->hexClip;
  const Vec2 c = h.Center();
  const float a = h.width * 0.5f, b = h.height * 0.5f;
  // Counter-clockwise (y up), as the quad's corners run.
  const std::array<Vec2, 6> hexagon{Vec2{c.x - a, c.y},         Vec2{c.x - a * 0.5f, c.y - b},
                                    Vec2{c.x + a * 0.5f, c.y - b}, Vec2{c.x + a, c.y},
                                    Vec2{c.x + a * 0.5f, c.y + b}, Vec2{c.x - a * 0.5f, c.y + b}};
  std::vector<Vec2> polygon(corners.begin(), corners.end());
  for (size_t e = 0; e < hexagon.size() && !polygon.empty(); ++e) {
    const Vec2 from = hexagon[e], to = hexagon[(e + 1) % hexagon.size()];
    // Positive on the inner (left) side of the edge.
    const auto inside = [&](Vec2 p) { return (to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x); };
    std::vector<Vec2> kept;
    for (size_t i = 0; i < polygon.size(); ++i) {
      const Vec2 p = polygon[i], q = polygon[(i + 1) % polygon.size()];
      const float dp = inside(p), dq = inside(q);
      if (dp >= 0) kept.push_back(p);
      if ((dp >= 0) != (dq >= 0)) kept.push_back(p + (q - p) * (dp / (dp - dq)));
    }
    polygon = std::move(kept);
  }
  if (polygon.size() < 3) return;
  const Vec2 low = corners[0], size = corners[2] - corners[0];
  const auto uvAt = [&](Vec2 p) {
    return Vec2{uv.x + (p.x - low.x) / size.x * uv.width, uv.y + (p.y - low.y) / size.y * uv.height};
  };
  for (size_t i = 1; i + 1 < polygon.size(); ++i) {
    const Vec2 p0 = polygon[0], p1 = polygon[i], p2 = polygon[i + 1];
    Emit({p0, p1, p2, p2}, {uvAt(p0), uvAt(p1), uvAt(p2), uvAt(p2)}, texture, color, false);
  }
}

void UiQuadSink::Emit(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs, const Texture* texture,
                      Color color, bool snap) {
  const CanvasMetrics& cm = *node->metrics;
  QuadCmd q;
  for (size_t i = 0; i < 4; ++i) {
    const Vec2 s = cm.ToScreen(corners[i]);
    q.corners[i] = Vec3{s.x, s.y, 0};
  }
  if (snap) {
    // corners[3] is the upper-left corner: the top-left of the quad on screen.
    const float dx = std::round(q.corners[3].x) - q.corners[3].x;
    const float dy = std::round(q.corners[3].y) - q.corners[3].y;
    for (Vec3& c : q.corners) c += Vec3{dx, dy, 0};
  }
  q.uvs = uvs;
  q.texture = texture;
  q.color = color;
  q.sourceId = node->object->InstanceId();
  q.sortingOrder = sortingOrder;
  list.commands.emplace_back(q);
  ++quads;
}

}  // namespace jig
