// The sound output over SDL_mixer (44.1 kHz by default), one mixer channel per voice, from the sound
// mixer module beside the program (loaded by the first call, see sdl_mixer_entry.h).
// OpenSdlAudio() always gives an output: when no sound device (or no module) opens it logs one warning and
// the output stays closed, so the game goes on in silence with the same API. SDL_mixer has one device
// per process; a second open output would stop the first one's sounds, so it stays closed instead.
#pragma once
#include <memory>

#include "engine/audio/audio_output.h"

namespace jig {

std::shared_ptr<AudioOutput> OpenSdlAudio(const AudioDeviceOptions& options = {});

// For a process about to exit: outputs closed from now on only silence their voices and leave the
// device to the system, since closing it waits for SDL to drain two buffers (~50 ms). QuitSdl()
// then leaves the sound subsystem alone too.
void LeaveSdlAudioToTheSystemAtExit();
bool SdlAudioIsLeftToTheSystem();

}  // namespace jig
