/*
 * Turns play and stop requests into calls on one mixer channel and tells the context's listener
 * about each, with this source as the voice key. The channel is asked for on the first Play() and
 * handed back in OnDestroy(). Volume, loop and mute are read when Play() runs, so a later change
 * is heard only from the next play.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_play_listener.h"
#include "engine/core/world.h"
#include "engine/run/engine_context.h"

namespace jig {

// The channel, channelTaken and playCount keep their defaults, so a clone takes its own voice and
// counts from zero.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      playOnAwake(other.playOnAwake),
      loop(other.loop),
      mute(other.mute) {}

void AudioSource::Describe(Inspector& in) {
  in.ReadOnly("clip", clip ? clip->Name() : std::string());
  in.Field("volume", volume);
  in.Field("playOnAwake", playOnAwake);
  in.Field("loop", loop);
  in.Field("mute", mute);
  in.ReadOnly("isPlaying", IsPlaying());
}

void AudioSource::EnsureChannel() {
  if (channelTaken) return;
  // Set before the lookup, so a source that found no device does not search again on each play.
  channelTaken = true;
  const EngineContext* context = GetWorld().FindService<EngineContext>();
  if (context && context->audio) channel = context->audio->NewChannel();
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  Stop();
  channel = AudioChannel();  // give the voice back now, not when the object is freed
}

AudioPlayListener* AudioSource::Listener() {
  const EngineContext* context = GetWorld().FindService<EngineContext>();
  return context ? context->audioListener : nullptr;
}

void AudioSource::Play() {
  ++playCount;
  EnsureChannel();
  channel.SetLoop(loop);
  channel.SetVolume(mute ? 0.0f : volume);
  channel.Play(clip);
  if (AudioPlayListener* listener = Listener()) listener->OnClipStarted(this, clip, mute ? 0.0f : volume, loop);
}

void AudioSource::Stop() {
  channel.Stop();
  // Sent even if nothing was playing: disabling and then destroying a source reports two stops, so
  // listeners must accept repeats.
  if (AudioPlayListener* listener = Listener()) listener->OnClipStopped(this);
}

bool AudioSource::IsPlaying() const { return channel.IsPlaying(); }

}  // namespace jig
