// The game's scenes by number: 0 the swap puzzle's main menu, 1 its level, 2 the classic jigsaw,
// 3 the creative harness. Each scene has a builder of its own in this folder; the app registers
// them all with RegisterGameScenes before loading the first one.
#pragma once

namespace jig {

class World;

enum SceneNumber : int { kMenuScene = 0, kLevelScene = 1, kJigsawScene = 2, kCreativeScene = 3 };

void RegisterGameScenes(World& world);

}  // namespace jig
