// Sound sources for scene builders. Clips are decoded once per world and shared by every scene that
// asks for the same file, so reloading a scene decodes nothing again; a missing file is logged and
// shown to the player as a missing-files notice, and its source plays silence.
//   AudioSource* snap = AddSound(world, soundsParent, "Snap", "snap.wav", 0.9f);
#pragma once
#include <string>

namespace jig {

class World;
class SceneObject;
class AudioSource;

// A child object of `parent` named `name` with an AudioSource playing assets/Sounds/`file`.
AudioSource* AddSound(World& world, SceneObject* parent, std::string name, const std::string& file, float volume = 1);

}  // namespace jig
