#include "scenes/scene_registry.h"

#include "engine/core/world.h"
#include "scenes/creative_scene.h"
#include "scenes/jigsaw_scene.h"
#include "scenes/scene_builders.h"

namespace jig {

void RegisterGameScenes(World& world) {
  world.RegisterScene(kMenuScene, BuildMenuScene);
  world.RegisterScene(kLevelScene, BuildLevelScene);
  world.RegisterScene(kJigsawScene, BuildJigsawScene);
  world.RegisterScene(kCreativeScene, BuildCreativeScene);
}

}  // namespace jig
