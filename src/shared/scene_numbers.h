// The game's scenes by number: 0 the swap puzzle's main menu, 1 its level, 2 the classic jigsaw,
// 3 the creative harness. Shared so that any game part can load a scene by name without
// reaching into the scene builders.
#pragma once

namespace jig {

enum SceneNumber : int { kMenuScene = 0, kLevelScene = 1, kJigsawScene = 2, kCreativeScene = 3 };

}  // namespace jig
