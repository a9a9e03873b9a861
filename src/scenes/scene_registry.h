// Registers the builder of every scene (numbered in shared/scene_numbers.h) with the world.
// Each scene has a builder of its own in this folder; the app calls RegisterGameScenes before
// loading the first one.
#pragma once
#include "shared/scene_numbers.h"

namespace jig {

class World;

void RegisterGameScenes(World& world);

}  // namespace jig
