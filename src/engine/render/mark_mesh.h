// The triangles of a mark: its stroke along a closed outline and its badge, in vertex colours (rim
// first, ink over it), at z = 0 in the outline's units. The outline may wind either way.
//   MeshPtr mesh = BuildMarkMesh(outline, style);
#pragma once
#include <span>

#include "engine/core/math.h"
#include "engine/render/mark_style.h"
#include "engine/render/mesh.h"

namespace jig {

MeshPtr BuildMarkMesh(std::span<const Vec2> outline, const MarkStyle& style);

// The corners of a size.x × size.y rectangle centred on the origin, counter-clockwise.
std::vector<Vec2> RectangleOutline(Vec2 size);

}  // namespace jig
