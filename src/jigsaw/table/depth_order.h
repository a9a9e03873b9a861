// Depths of the loose pieces: each pick lifts the piece (or its group) one step in front of all the
// others, towards the camera. Left alone the depths would reach the camera's near plane after a few
// hundred picks and the piece would vanish, so before a pick would pass kDepthFloor the loose pieces
// and groups are renumbered from the table up, keeping their front-to-back order.
//   move->zPos = NextPickDepth(root, move->zPos);
#pragma once

namespace jig {

class SceneObject;

inline constexpr float kPickDepthStep = 0.01f;      // one pick in front of the last
inline constexpr float kRenumberedDepthStep = 0.001f;  // between renumbered neighbours
// Far enough from the table camera's near plane (z -9.7) for any zoom; loose pieces stay below the
// placed ones (z 1).
inline constexpr float kDepthFloor = -5.0f;

// Renumbers the loose pieces and groups directly under root to -step, -2 step, ... from back to front,
// keeping their order (ties keep the children's order); the front-most depth (0 when none is loose).
float RenumberLooseDepths(SceneObject& root);
// The depth for the next pick after one at zPos: a step in front of that and of every loose piece (a
// scatter lays them down to -0.001 n), renumbering first when that step would pass the floor.
float NextPickDepth(SceneObject* root, float zPos);

}  // namespace jig
