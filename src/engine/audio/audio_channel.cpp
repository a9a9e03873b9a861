/*
 * Owns one voice number of a shared output and passes playback calls on to it. A channel of -1
 * means there is no voice, and each call to the output after construction is guarded by that
 * check. Moving hands the number over, so a single object gives it back.
 */
#include "engine/audio/audio_channel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace jig {

AudioChannel::AudioChannel(std::shared_ptr<AudioOutput> o) : output(std::move(o)) {
  if (output) channel = output->AcquireVoice();
}

AudioChannel::~AudioChannel() { Release(); }

// The exchange leaves the source at -1, so its destructor does not release the voice that now
// belongs here.
AudioChannel::AudioChannel(AudioChannel&& other) noexcept
    : output(std::move(other.output)),
      channel(std::exchange(other.channel, -1)),
      clip(std::move(other.clip)),
      volume(other.volume),
      loop(other.loop) {}

AudioChannel& AudioChannel::operator=(AudioChannel&& other) noexcept {
  if (this != &other) {
    // The voice held so far goes back first; overwriting the number would leave it acquired in the
    // output.
    Release();
    output = std::move(other.output);
    channel = std::exchange(other.channel, -1);
    clip = std::move(other.clip);
    volume = other.volume;
    loop = other.loop;
  }
  return *this;
}

void AudioChannel::Release() {
  if (output && channel >= 0) output->ReleaseVoice(channel);
  channel = -1;
  output.reset();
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
  // Playing on a given voice halts whatever it was playing: the clip restarts from its start.
  output->Play(channel, *clip->Samples(), loop);
}

void AudioChannel::Stop() {
  if (channel >= 0) output->Stop(channel);
}

bool AudioChannel::IsPlaying() const { return channel >= 0 && output->IsPlaying(channel); }

void AudioChannel::SetVolume(float v) {
  // NaN and infinity become 0 before the clamp, which would let NaN through.
  volume = std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f);
  if (channel >= 0) output->SetVolume(channel, volume);
}

}  // namespace jig
