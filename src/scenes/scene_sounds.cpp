/*
 * Hangs an audio source on a new child object and takes its clip from a per-world cache keyed by
 * file name, so sources with the same name share one clip.
 */
#include "scenes/scene_sounds.h"

#include <filesystem>
#include <map>
#include <system_error>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/core/world_service.h"
#include "engine/io/assets.h"
#include "engine/run/engine_context.h"
#include "engine/run/notices.h"

namespace jig {
namespace {

class SceneClips final : public WorldService {
 public:
  explicit SceneClips(World& w) : WorldService(w) {}
  AudioClipPtr Get(const std::string& file) {
    if (auto it = clips.find(file); it != clips.end()) return it->second;
    const EngineContext& ctx = EngineContext::Of(world);
    AudioClipPtr clip;
    if (ctx.audio && ctx.assets) {
      const std::filesystem::path path = ctx.assets->Root() / "Sounds" / file;
      std::error_code ec;
      // The error_code overload answers false when the lookup fails instead of throwing, so an
      // unreadable path counts as missing.
      if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Error("The sound " + path.string() + " is missing; the game plays without it");
        Notices::Of(world).Post(Notices::kMissingFiles);
      }
      clip = ctx.audio->LoadClip(path.string());
    }
    // Whatever came back is stored, null included, so asking again for a missing file neither logs
    // nor posts a second notice.
    clips.emplace(file, clip);
    return clip;
  }

 private:
  std::map<std::string, AudioClipPtr> clips;
};

}  // namespace

AudioSource* AddSound(World& world, SceneObject* parent, std::string name, const std::string& file, float volume) {
  SceneObject* o = world.CreateObject(std::move(name), &parent->GetTransform());
  auto* source = o->AddComponent<AudioSource>(world.Service<SceneClips>().Get(file));
  source->volume = volume;
  return source;
}

}  // namespace jig
