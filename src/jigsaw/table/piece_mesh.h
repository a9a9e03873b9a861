// Meshes of one jigsaw piece from its outline: the piece itself (the picture mapped by board position,
// so the solved board shows the whole picture, knobs included, with a thin bevel darkening the edges
// away from the light) and its soft drop shadow (the outline in translucent black fading outwards).
// Both are in the piece's local units: the outline minus the piece's centre.
//   auto piece = BuildPieceMesh(outline, centre, boardSize, bevel);  auto shadow = BuildShadowMesh(...);
#pragma once
#include <span>

#include "engine/render/mesh.h"

namespace jig {

// `outline`: counter-clockwise, board units; `boardSize`: the board (centred on the origin) the
// picture covers; `bevel`: width of the shaded rim in board units.
MeshPtr BuildPieceMesh(std::span<const Vec2> outline, Vec2 center, Vec2 boardSize, float bevel);
// `softness`: how far the shadow fades out beyond the outline; `alpha`: its darkness inside.
MeshPtr BuildShadowMesh(std::span<const Vec2> outline, Vec2 center, float softness, float alpha);

}  // namespace jig
