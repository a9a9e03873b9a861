#include "platform/sdl/sdl_audio_output.h"

#include <atomic>
#include <string>

#include "engine/core/log.h"
#include "platform/modules/program_module.h"
#include "platform/sdl/sdl_mixer_entry.h"

namespace jig {
namespace {

std::atomic<bool> leftToTheSystem{false};

struct MixerModule {
  JigswapOpenMixerFn open = nullptr;
  std::string error;
};

const MixerModule& LoadMixerModule() {
  static const MixerModule module = [] {
    const ProgramModuleEntry entry = LoadProgramModule(kMixerModuleFile, kMixerModuleEntry, "the sound mixer");
    return MixerModule{reinterpret_cast<JigswapOpenMixerFn>(entry.function), entry.error};
  }();
  return module;
}

}  // namespace

void LeaveSdlAudioToTheSystemAtExit() { leftToTheSystem = true; }
bool SdlAudioIsLeftToTheSystem() { return leftToTheSystem; }

std::shared_ptr<AudioOutput> OpenSdlAudio(const AudioDeviceOptions& options) {
  std::shared_ptr<AudioOutput> output;
  const MixerModule& module = LoadMixerModule();
  if (module.open) module.open(options, &leftToTheSystem, output);
  if (!output) output = std::make_shared<SilentAudioOutput>(module.open ? "the sound mixer gave no output" : module.error);
  if (!output->IsOpen()) Log::Warning(output->Error() + "; the game runs without sound");
  return output;
}

}  // namespace jig
