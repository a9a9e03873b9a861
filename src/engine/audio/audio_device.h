// AudioDevice: the game's sound output (SDL_mixer at 44.1 kHz) and the factory for clips and voices.
// Make one at start-up; if no sound device can be opened it logs one warning and the game goes on in
// silence with the same API. Mute silences everything while sounds keep "playing" for the game logic.
// Clips and channels keep the mixer open as long as they live, so their order of destruction is free.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_channel.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer_session.h"

namespace jig {

class AudioDevice {
 public:
  explicit AudioDevice(AudioDeviceOptions options = {});
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool IsOpen() const { return session->IsOpen(); }
  // Why the device is closed; empty when open.
  const std::string& OpenError() const { return session->Error(); }

  // Loads a WAV or OGG file; never null (see AudioClip::IsLoaded). Failures are logged as errors.
  AudioClipPtr LoadClip(const std::string& path) const;
  AudioClipPtr LoadClip(std::span<const uint8_t> bytes, std::string name) const;
  // A voice of its own; silent (but usable) when the device is closed.
  AudioChannel NewChannel() const { return AudioChannel(session); }

  void SetMuted(bool muted) { session->SetMuted(muted); }
  bool IsMuted() const { return session->IsMuted(); }

 private:
  std::shared_ptr<MixerSession> session;
};

}  // namespace jig
