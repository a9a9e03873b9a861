// JsonInspector: turns scene objects and their components' described fields into the JSON the
// driver's `dump` answers with: vectors as arrays, references as the target's path (or null),
// enums as their names, sprites and textures as their asset path or name.
#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/scene_object.h"

namespace jig {

// One object with its components and, recursively, its children.
nlohmann::json DumpObject(SceneObject& object);
// The described fields of one component.
nlohmann::json DumpFields(Component& component);

}  // namespace jig
