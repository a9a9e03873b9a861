// AudioDevice: the game's sound output and the factory for clips and voices. The app makes one over
// the SDL mixer output (src/platform/sdl/sdl_audio_output.h); AudioDevice() is a silent one for runs
// that need no sound. A device that failed to open works in silence with the same API. Mute silences
// everything while sounds keep "playing" for the game logic. Clips and channels keep the output open
// as long as they live, so their order of destruction is free.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_channel.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"

namespace jig {

class AudioDevice {
 public:
  AudioDevice();  // silent
  explicit AudioDevice(std::shared_ptr<AudioOutput> output);
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool IsOpen() const { return output->IsOpen(); }
  // Why the device is closed; empty when open.
  const std::string& OpenError() const { return output->Error(); }

  // Loads a WAV or OGG file; never null (see AudioClip::IsLoaded). Failures are logged as errors.
  AudioClipPtr LoadClip(const std::string& path) const;
  AudioClipPtr LoadClip(std::span<const uint8_t> bytes, std::string name) const;
  // A voice of its own; silent (but usable) when the device is closed.
  AudioChannel NewChannel() const { return AudioChannel(output); }

  void SetMuted(bool muted);
  bool IsMuted() const { return muted; }

 private:
  std::shared_ptr<AudioOutput> output;
  bool muted = false;
};

}  // namespace jig
