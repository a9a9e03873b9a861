// Outline tracing: turns the visible (alpha) area of a sprite into closed polygons, the raw
// material of polygon colliders. Marching squares over pixel centres with the alpha interpolated
// at the threshold, then straight runs and pixel staircases (under half a pixel) are folded away.
// Usage: `auto paths = TraceOutline(*sprite); paths[0]` is the largest outline in local units.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace jig {

// Outer boundaries of the area with alpha > threshold (0..1) in an alpha grid whose row 0 is the
// BOTTOM row. Result in pixel coordinates (origin at the grid's lower-left corner, 1 per pixel),
// counter-clockwise, no repeated last point, largest area first. Holes are not traced; specks under
// two square pixels are dropped.
std::vector<std::vector<Vec2>> TraceAlphaContours(std::span<const uint8_t> alphaBottomUp, int width, int height,
                                                  float alphaThreshold = 0.5f);

// The outlines of the sprite's rect in its texture, in the sprite's local units: pixels divided by
// pixelsPerUnit, origin at the pivot, y up. Empty when the sprite has no texture or no visible pixel.
std::vector<std::vector<Vec2>> TraceOutline(const Sprite& sprite, float alphaThreshold = 0.5f);

}  // namespace jig
