// The free table: the part of the table the player sees and can reach, the window less the interface
// strips laid over its top and bottom (a bar, the advert banner, the in-game menu). A piece or group
// dropped outside it comes back inside; the helps lay pieces out inside it.
//   const Rect area = FreeTableRect(*cam, world.ScreenSize(), {topPixels, bottomPixels});
#pragma once
#include <optional>

#include "engine/core/math.h"

namespace jig {

class Camera;
class SceneObject;

// Screen pixels covered at the top and bottom of the window.
struct ScreenStrips {
  float top = 0;
  float bottom = 0;
};

// The world rectangle (x, y) the camera shows between the strips; empty when they cover the window.
Rect FreeTableRect(const Camera& cam, Vec2i screen, ScreenStrips strips);
// The world x, y bounds of what the object and its descendants draw; none when nothing draws.
std::optional<Rect> DrawnRect(const SceneObject& object);
// The smallest rectangle holding both.
Rect UnionRect(Rect a, Rect b);
// The shift that brings box inside area; along an axis where it cannot fit it is centred instead.
Vec2 ShiftInside(Rect box, Rect area);

}  // namespace jig
