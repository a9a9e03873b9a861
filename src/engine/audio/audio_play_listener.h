// AudioPlayListener: told on the main thread whenever a sound source starts or stops a clip, the
// source itself standing for the voice (a new start on the same voice cuts off the old one). The video
// recorder listens so that the game's sounds are mixed into the recording in game time, not captured
// from the sound card. Set one on EngineContext::audioListener; null (the default) costs nothing.
#pragma once
#include "engine/audio/audio_clip.h"

namespace jig {

class AudioPlayListener {
 public:
  virtual ~AudioPlayListener() = default;
  // `volume` is what the source plays at (0 when the source is muted); `loop` repeats until stopped.
  virtual void OnClipStarted(const void* voice, const AudioClipPtr& clip, float volume, bool loop) = 0;
  virtual void OnClipStopped(const void* voice) = 0;
};

}  // namespace jig
