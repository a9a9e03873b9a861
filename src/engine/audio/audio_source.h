// AudioSource: a sound the game plays on a scene object (a click, a snap, the completion jingle).
// Play() starts `clip` from its beginning, cutting off the previous play; Stop() halts it; IsPlaying()
// is true until the clip ends. Each source has a mixer voice of its own, taken from the engine
// context's AudioDevice on first use. Without a device (or when it failed to open) every call works
// and nothing is heard; PlayCount() still counts the plays, so game logic stays testable.
#pragma once
#include "engine/audio/audio_channel.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace jig {

class AudioPlayListener;

class AudioSource final : public Component {
  JIG_COMPONENT(AudioSource)

 public:
  AudioSource() = default;
  explicit AudioSource(AudioClipPtr clip) : clip(std::move(clip)) {}
  AudioSource(const AudioSource& other);
  void Describe(Inspector& in) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  AudioClipPtr clip;
  float volume = 1;          // 0..1
  bool playOnAwake = false;  // play when the object becomes active (sound effects wait to be asked)
  bool loop = false;
  bool mute = false;

  void Play();
  void Stop();
  bool IsPlaying() const;
  int PlayCount() const { return playCount; }
  // Whether this source has a voice on a working sound device.
  bool HasVoice() const { return channel.MixerChannel() >= 0; }

 private:
  void EnsureChannel();
  AudioPlayListener* Listener();
  AudioChannel channel;
  bool channelTaken = false;
  int playCount = 0;
};

}  // namespace jig
