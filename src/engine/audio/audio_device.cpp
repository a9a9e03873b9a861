#include "engine/audio/audio_device.h"

#include <cstdint>

#include "engine/core/log.h"

namespace jig {

AudioDevice::AudioDevice() : AudioDevice(std::make_shared<SilentAudioOutput>()) {}

AudioDevice::AudioDevice(std::shared_ptr<AudioOutput> o)
    : output(o ? std::move(o) : std::make_shared<SilentAudioOutput>()) {}

AudioClipPtr AudioDevice::LoadClip(const std::string& path) const {
  // Without a device there is nothing to decode for; the warning at opening said so already.
  if (!output->IsOpen()) return std::make_shared<AudioClip>(output, nullptr, path);
  std::string error;
  std::unique_ptr<AudioSamples> samples = output->Decode(path, error);
  if (!samples) Log::Error("Could not load sound " + path + ": " + error);
  return std::make_shared<AudioClip>(output, std::move(samples), path);
}

AudioClipPtr AudioDevice::LoadClip(std::span<const uint8_t> bytes, std::string name) const {
  const bool usable = !bytes.empty() && bytes.size() <= static_cast<size_t>(INT32_MAX);
  if (!output->IsOpen() || !usable) {
    if (output->IsOpen()) Log::Error("Could not load sound " + name + ": no data or too large");
    return std::make_shared<AudioClip>(output, nullptr, std::move(name));
  }
  std::string error;
  std::unique_ptr<AudioSamples> samples = output->Decode(bytes, error);
  if (!samples) Log::Error("Could not load sound " + name + ": " + error);
  return std::make_shared<AudioClip>(output, std::move(samples), std::move(name));
}

void AudioDevice::SetMuted(bool mute) {
  muted = mute;
  output->SetMuted(mute);
}

}  // namespace jig
