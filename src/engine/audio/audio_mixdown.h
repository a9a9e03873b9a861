// AudioMixdown: a software mix of the clips the game starts, for a recording's sound track. It listens
// to sound sources (AudioPlayListener) and Render(n) mixes the next n sample frames of every voice
// that is playing, so sound follows game time exactly: call it once per frame for that frame's share
// of samples. It reads the clips' decoded samples and never touches the sound device.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/audio_play_listener.h"

namespace jig {

class AudioMixdown final : public AudioPlayListener {
 public:
  AudioMixdown(int rate, int channels);

  int Rate() const { return rate; }
  int Channels() const { return channels; }

  void OnClipStarted(const void* voice, const AudioClipPtr& clip, float volume, bool loop) override;
  void OnClipStopped(const void* voice) override;
  // A muted game records silence, as it plays it.
  void SetMuted(bool muted) { this->muted = muted; }

  // Appends `frames` mixed sample frames (interleaved, Channels() values each) to `out` and moves
  // every voice on by as much; voices whose clip has ended are dropped.
  void Render(size_t frames, std::vector<int16_t>& out);
  size_t PlayingVoices() const { return voices.size(); }

 private:
  struct Voice {
    const void* id = nullptr;
    AudioClipPtr clip;  // keeps the samples alive
    AudioPcm pcm;
    double position = 0;  // in the clip's sample frames
    double step = 1;      // clip frames per output frame
    float volume = 1;
    bool loop = false;
  };

  int rate;
  int channels;
  bool muted = false;
  std::vector<Voice> voices;
  std::vector<float> mix;
};

}  // namespace jig
