// AudioClip: one decoded sound (WAV or OGG) held by the sound output, shared by every channel that
// plays it. Load it with AudioDevice::LoadClip; a clip that could not be loaded (missing file, bad
// data, no sound device) still exists, reports IsLoaded() == false and plays as silence.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_output.h"

namespace jig {

class AudioClip {
 public:
  // `samples` may be null for a clip that failed to load.
  AudioClip(std::shared_ptr<AudioOutput> output, std::unique_ptr<AudioSamples> samples, std::string name);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Name() const { return name; }
  bool IsLoaded() const { return samples != nullptr; }
  // Length in seconds at the device's rate; 0 when not loaded.
  double Seconds() const { return samples ? samples->Seconds() : 0; }
  const AudioSamples* Samples() const { return samples.get(); }

  // The decoded samples as the mixer holds them (see AudioPcm); empty when not loaded.
  AudioPcm Pcm() const { return samples ? samples->Pcm() : AudioPcm{}; }

 private:
  std::shared_ptr<AudioOutput> output;  // declared first: the samples go before the device closes
  std::unique_ptr<AudioSamples> samples;
  std::string name;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace jig
