// AudioClip: one decoded sound (WAV or OGG) held by the mixer, shared by every channel that plays it.
// Load it with AudioDevice::LoadClip; a clip that could not be loaded (missing file, bad data, no sound
// device) still exists, reports IsLoaded() == false and plays as silence.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct Mix_Chunk;

namespace jig {

class MixerSession;

class AudioClip {
 public:
  // Takes ownership of `chunk` (may be null for a clip that failed to load).
  AudioClip(std::shared_ptr<MixerSession> session, Mix_Chunk* chunk, std::string name);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Name() const { return name; }
  bool IsLoaded() const { return chunk != nullptr; }
  // Length in seconds at the device's rate; 0 when not loaded.
  double Seconds() const;
  Mix_Chunk* Chunk() const { return chunk; }

  // The decoded samples as the mixer holds them: signed 16-bit, interleaved, at the device's rate and
  // channel count. Empty when not loaded or when the device mixes another sample format.
  struct Pcm {
    std::span<const int16_t> samples;
    int channels = 0;
    int rate = 0;
  };
  Pcm Samples() const;

 private:
  std::shared_ptr<MixerSession> session;  // the mixer must outlive the samples it may be playing
  Mix_Chunk* chunk = nullptr;
  std::string name;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace jig
