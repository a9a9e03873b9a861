// The table's one glide: a piece or group moves from where it is to a point over 0.5 / speed seconds,
// linearly. The helps lay pieces out with it, and a piece dropped out of reach comes back with it.
//   component.StartRoutine(GlideTo(world, piece, target, 5));
#pragma once
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace jig {

class SceneObject;
class World;

Routine GlideTo(World& world, Ref<SceneObject> piece, Vec3 finalPos, float speed);

}  // namespace jig
