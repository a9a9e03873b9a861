/*
 * Owns one mixer channel number from construction until Release, which both the destructor and
 * move assignment use to hand it back. A channel of -1 marks a silent voice, and the playback
 * methods test for it before calling the mixer.
 */
#include "engine/audio/audio_channel.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/mixer_session.h"

namespace jig {

AudioChannel::AudioChannel(std::shared_ptr<MixerSession> s) : session(std::move(s)) {
  if (session) channel = session->AcquireChannel();
}

AudioChannel::~AudioChannel() { Release(); }

// The source is left with channel -1, so its destructor cannot release the number now owned here.
AudioChannel::AudioChannel(AudioChannel&& other) noexcept
    : session(std::move(other.session)),
      channel(std::exchange(other.channel, -1)),
      clip(std::move(other.clip)),
      volume(other.volume),
      loop(other.loop) {}

AudioChannel& AudioChannel::operator=(AudioChannel&& other) noexcept {
  if (this != &other) {
    Release();
    session = std::move(other.session);
    channel = std::exchange(other.channel, -1);
    clip = std::move(other.clip);
    volume = other.volume;
    loop = other.loop;
  }
  return *this;
}

// ReleaseChannel halts playback, so it comes before the clip and session references are dropped.
void AudioChannel::Release() {
  if (session && channel >= 0) session->ReleaseChannel(channel);
  channel = -1;
  session.reset();
  clip.reset();
}

void AudioChannel::Play(AudioClipPtr newClip) {
  clip = std::move(newClip);
  Play();
}

void AudioChannel::Play() {
  if (channel < 0) return;
  if (!clip || !clip->IsLoaded()) {
    Stop();
    return;
  }
  // Playing on a given channel halts whatever it was playing: the clip restarts from its start.
  Mix_PlayChannel(channel, clip->Chunk(), loop ? -1 : 0);
}

void AudioChannel::Stop() {
  if (channel >= 0) Mix_HaltChannel(channel);
}

bool AudioChannel::IsPlaying() const { return channel >= 0 && Mix_Playing(channel) != 0; }

void AudioChannel::SetVolume(float v) {
  // A NaN or infinite volume becomes 0. The mixer's range is 0 to 128, so 0.3 gives 38.4, rounded
  // to 38.
  volume = std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f);
  if (channel >= 0) Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

}  // namespace jig
