/*
 * Makes clips and voices over one shared output. The constructors replace a null output with a
 * silent one, so the methods use the pointer unchecked. Both LoadClip forms return a clip even on
 * failure, then with null samples.
 */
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
  auto samples = output->Decode(path);
  if (!samples) Log::Error("Could not load sound " + path + ": " + samples.Error());
  return std::make_shared<AudioClip>(output, std::move(samples).ValueOr(nullptr), path);
}

AudioClipPtr AudioDevice::LoadClip(std::span<const uint8_t> bytes, std::string name) const {
  // An empty span or one above INT32_MAX bytes is refused before Decode sees it.
  const bool usable = !bytes.empty() && bytes.size() <= static_cast<size_t>(INT32_MAX);
  if (!output->IsOpen() || !usable) {
    // Logged only for an open output; a closed one would otherwise report an error for each clip.
    if (output->IsOpen()) Log::Error("Could not load sound " + name + ": no data or too large");
    return std::make_shared<AudioClip>(output, nullptr, std::move(name));
  }
  auto samples = output->Decode(bytes);
  if (!samples) Log::Error("Could not load sound " + name + ": " + samples.Error());
  return std::make_shared<AudioClip>(output, std::move(samples).ValueOr(nullptr), std::move(name));
}

void AudioDevice::SetMuted(bool mute) {
  // AudioOutput has no way to ask whether it is muted, so IsMuted answers from this copy.
  muted = mute;
  output->SetMuted(mute);
}

}  // namespace jig
