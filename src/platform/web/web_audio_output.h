// WebAudioOutput: the browser's sound output. The game's clips (WAVE files) are decoded here and mixed
// in software on numbered voices; the page's Web Audio node pulls the mix (jigswap_audio_mix) once
// the player's first tap or key has let the page start sound, as browsers require. Until then voices
// play silently, so the game's logic sees the same sounds start and end.
#pragma once
#include <memory>

#include "engine/audio/audio_output.h"

namespace jig {

std::shared_ptr<AudioOutput> OpenWebAudio(const AudioDeviceOptions& options = {});

}  // namespace jig

// Fills `frames` interleaved stereo frames of -1..1 at the output's rate (called by the page).
extern "C" void jigswap_audio_mix(float* out, int frames);
