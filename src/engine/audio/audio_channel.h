// AudioChannel: one voice of the mixer, the plain (non-component) playback API that sound sources use.
// Get one from AudioDevice::NewChannel(); Play(clip) always starts the clip from its beginning on this
// voice (cutting off what it played before), IsPlaying() is true until the clip ends or Stop().
// Without a working sound device every call is harmless and IsPlaying() stays false.
#pragma once
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"

namespace jig {

class AudioChannel {
 public:
  AudioChannel() = default;  // a silent voice with no device
  explicit AudioChannel(std::shared_ptr<AudioOutput> output);
  ~AudioChannel();
  AudioChannel(AudioChannel&& other) noexcept;
  AudioChannel& operator=(AudioChannel&& other) noexcept;
  AudioChannel(const AudioChannel&) = delete;
  AudioChannel& operator=(const AudioChannel&) = delete;

  // Starts `clip` from the start; a null or unloaded clip stops the voice instead.
  void Play(AudioClipPtr clip);
  // Starts the last clip again from the start.
  void Play();
  void Stop();
  bool IsPlaying() const;

  // 0 (silent) to 1 (full); kept when muted.
  void SetVolume(float volume);
  float Volume() const { return volume; }
  // Play the clip over and over until Stop() (takes effect at the next Play).
  void SetLoop(bool loop) { this->loop = loop; }
  bool Loop() const { return loop; }

  const AudioClipPtr& Clip() const { return clip; }
  // The output's voice number, -1 when silent.
  int MixerChannel() const { return channel; }

 private:
  void Release();

  std::shared_ptr<AudioOutput> output;
  int channel = -1;
  AudioClipPtr clip;  // kept alive while this voice may be playing it
  float volume = 1;
  bool loop = false;
};

}  // namespace jig
