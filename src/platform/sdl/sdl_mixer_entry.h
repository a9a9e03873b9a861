// The one function the sound mixer module (jigswap_sound.so, built from mixer_module/) exports. The
// game loads it when a run first opens a sound device, so that SDL_mixer and the decoders and sound
// servers it links cost nothing to runs that play no sound (headless ones, tools). OpenSdlAudio finds
// and calls it.
#pragma once
#include <atomic>
#include <memory>

#include "engine/audio/audio_output.h"

extern "C" {
// An output over SDL_mixer; closed (with its reason) when no device opens. While `leftToTheSystem`
// is set, closing an output only silences it and leaves the device to the process's exit.
using JigswapOpenMixerFn = void (*)(const jig::AudioDeviceOptions& options, const std::atomic<bool>* leftToTheSystem,
                                    std::shared_ptr<jig::AudioOutput>& out);
void JigswapOpenMixer(const jig::AudioDeviceOptions& options, const std::atomic<bool>* leftToTheSystem,
                      std::shared_ptr<jig::AudioOutput>& out);
}

namespace jig {
inline constexpr const char* kMixerModuleFile = "jigswap_sound.so";
inline constexpr const char* kMixerModuleEntry = "JigswapOpenMixer";
}  // namespace jig
