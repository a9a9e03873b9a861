#include "scenes/scene_registry.h"

#include "engine/core/world.h"
#include "engine/ui/ui_focus.h"
#include "scenes/creative_scene.h"
#include "scenes/jigsaw_scene.h"
#include "scenes/scene_builders.h"
#include "shared/mark_looks.h"

namespace jig {

void RegisterGameScenes(World& world) {
  world.RegisterScene(kMenuScene, BuildMenuScene);
  world.RegisterScene(kLevelScene, BuildLevelScene);
  world.RegisterScene(kJigsawScene, BuildJigsawScene);
  world.RegisterScene(kCreativeScene, BuildCreativeScene);
  // The keyboard's focus in the look of the game's other marks.
  UiFocus::Of(world).SetRingLook([](float size) { return MarkLook(MarkKind::Focus, size); });
}

}  // namespace jig
