/*
 * Reduces the camera's view and an object's drawn bounds to flat x, y rectangles, then works out
 * how far one must move to lie in another.
 */
#include "jigsaw/table/free_table.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/renderer_base.h"

namespace jig {

Rect FreeTableRect(const Camera& cam, Vec2i screen, ScreenStrips strips) {
  const float top = std::clamp(strips.top, 0.0f, static_cast<float>(screen.y));
  // Pixel y grows downwards here; bottom is held at or below top, so overlapping strips give zero
  // height, not an inverted span.
  const float bottom = std::clamp(static_cast<float>(screen.y) - strips.bottom, top, static_cast<float>(screen.y));
  const Vec3 a = cam.ScreenToWorldPoint({0, bottom, 10});
  const Vec3 b = cam.ScreenToWorldPoint({static_cast<float>(screen.x), top, 10});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

std::optional<Rect> DrawnRect(const SceneObject& object) {
  const std::optional<Aabb> box = WorldBoundsOf(object);
  if (!box) return std::nullopt;
  return Rect{box->min.x, box->min.y, box->max.x - box->min.x, box->max.y - box->min.y};
}

Rect UnionRect(Rect a, Rect b) {
  const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.xMax(), b.xMax()) - x, std::max(a.yMax(), b.yMax()) - y};
}

Vec2 ShiftInside(Rect box, Rect area) {
  // In an area 0 to 10, lo 8 with size 4 shifts by -2; size 14 shifts by -10, overhanging 2 at
  // both ends.
  const auto axis = [](float lo, float size, float areaLo, float areaSize) {
    if (size > areaSize) return areaLo + (areaSize - size) * 0.5f - lo;
    if (lo < areaLo) return areaLo - lo;
    if (lo + size > areaLo + areaSize) return areaLo + areaSize - (lo + size);
    return 0.0f;
  };
  return {axis(box.x, box.width, area.x, area.width), axis(box.y, box.height, area.y, area.height)};
}

}  // namespace jig
