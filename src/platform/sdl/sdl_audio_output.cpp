/*
 * Opens the sound output through the mixer module and falls back to a silent output, so callers
 * never get null. The exit flag lives here and is shared by address with the outputs, which read
 * it when they close; QuitSdl reads it too.
 */
#include "platform/sdl/sdl_audio_output.h"

#include <atomic>

#include "engine/core/log.h"
#include "platform/modules/program_module.h"
#include "platform/sdl/alsa_messages.h"
#include "platform/sdl/sdl_mixer_entry.h"

namespace jig {
namespace {

std::atomic<bool> leftToTheSystem{false};

const ProgramFunction<JigswapOpenMixerFn>& Mixer() {
  // Loaded once per process; a failed load is remembered as well and not tried again.
  static const auto mixer =
      LoadProgramFunction<JigswapOpenMixerFn>(kMixerModuleFile, kMixerModuleEntry, "the sound mixer");
  return mixer;
}

}  // namespace

void LeaveSdlAudioToTheSystemAtExit() { leftToTheSystem = true; }
bool SdlAudioIsLeftToTheSystem() { return leftToTheSystem; }

std::shared_ptr<AudioOutput> OpenSdlAudio(const AudioDeviceOptions& options) {
  RouteAlsaMessagesToLog();
  std::shared_ptr<AudioOutput> output;
  const auto& mixer = Mixer();
  if (mixer.call) mixer.call(options, &leftToTheSystem, output);
  if (!output)
    output = std::make_shared<SilentAudioOutput>(mixer.call ? "the sound mixer gave no output" : mixer.error);
  if (!output->IsOpen()) Log::Warning(output->Error() + "; the game runs without sound");
  return output;
}

}  // namespace jig
