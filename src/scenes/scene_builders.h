// The builders of the game's scenes, one file each in this folder. A builder creates every object
// of its scene, sets every reference, layout and tuning value, and returns; the components start
// on the scene's first frame.
#pragma once

namespace jig {

class World;

void BuildMenuScene(World& world);   // 0: the swap puzzle's main menu
void BuildLevelScene(World& world);  // 1: a swap puzzle level

}  // namespace jig
