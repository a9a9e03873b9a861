/*
 * Opens the shared mixer session and wraps decoded sounds in clips that hold a reference to it.
 * Both loaders return a clip even on failure, with a null chunk, so callers need no null check.
 */
#include "engine/audio/audio_device.h"

#include <SDL_mixer.h>

#include <cstdint>

#include "engine/core/log.h"

namespace jig {

AudioDevice::AudioDevice(AudioDeviceOptions options) : session(MixerSession::Open(options)) {}

AudioClipPtr AudioDevice::LoadClip(const std::string& path) const {
  // Without a device there is nothing to decode for; the warning at opening said so already.
  if (!session->IsOpen()) return std::make_shared<AudioClip>(session, nullptr, path);
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) Log::Error("Could not load sound " + path + ": " + Mix_GetError());
  return std::make_shared<AudioClip>(session, chunk, path);
}

AudioClipPtr AudioDevice::LoadClip(std::span<const uint8_t> bytes, std::string name) const {
  // SDL takes the size as an int, so a larger buffer is refused before the cast could overflow.
  const bool usable = !bytes.empty() && bytes.size() <= static_cast<size_t>(INT32_MAX);
  if (!session->IsOpen() || !usable) {
    if (session->IsOpen()) Log::Error("Could not load sound " + name + ": no data or too large");
    return std::make_shared<AudioClip>(session, nullptr, std::move(name));
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes the mixer close the stream, even when loading fails. Samples are decoded into the
  // chunk, so the bytes need not outlive this call.
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) Log::Error("Could not load sound " + name + ": " + Mix_GetError());
  return std::make_shared<AudioClip>(session, chunk, std::move(name));
}

}  // namespace jig
