// AudioOutput: the sound device behind AudioDevice, AudioClip and AudioChannel: it decodes clips
// into samples of its own and plays them on numbered voices. The SDL mixer one lives in
// src/platform/sdl/; SilentAudioOutput is for runs that need no sound (headless, tools). Clips and
// voices hold the output by shared pointer, so it closes only after the last of them is gone.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/core/result.h"

namespace jig {

struct AudioDeviceOptions {
  int frequency = 44100;
  int outputChannels = 2;  // stereo
  int chunkSize = 1024;    // samples per mixing block: ~23 ms at 44.1 kHz
};

// Decoded samples as an output holds them: signed 16-bit, interleaved, at the output's rate and
// channel count (what a recording mixes by itself).
struct AudioPcm {
  std::span<const int16_t> samples;
  int channels = 0;
  int rate = 0;
};

// Decoded sound, ready to play on the output that made it.
class AudioSamples {
 public:
  virtual ~AudioSamples() = default;
  // Length in seconds at the output's rate.
  virtual double Seconds() const = 0;
  // Empty when the output mixes another sample format.
  virtual AudioPcm Pcm() const = 0;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;

  virtual bool IsOpen() const = 0;
  // Why the output is closed; empty when open.
  virtual const std::string& Error() const = 0;

  // A failure with the reason when the data cannot be decoded (or the output is closed).
  virtual Result<std::unique_ptr<AudioSamples>> Decode(const std::string& path) = 0;
  virtual Result<std::unique_ptr<AudioSamples>> Decode(std::span<const uint8_t> bytes) = 0;

  // A voice of its own; -1 when the output is closed or out of voices.
  virtual int AcquireVoice() = 0;
  virtual void ReleaseVoice(int voice) = 0;
  // Starts `samples` from their beginning on `voice`, cutting off what it played before. Samples of
  // another output stop the voice instead.
  virtual void Play(int voice, const AudioSamples& samples, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  // 0..1.
  virtual void SetVolume(int voice, float volume) = 0;
  // Silences everything while voices keep "playing" for the game logic.
  virtual void SetMuted(bool muted) = 0;
};

class SilentAudioOutput final : public AudioOutput {
 public:
  explicit SilentAudioOutput(std::string reason = "this run plays no sound") : reason(std::move(reason)) {}
  bool IsOpen() const override { return false; }
  const std::string& Error() const override { return reason; }
  Result<std::unique_ptr<AudioSamples>> Decode(const std::string&) override { return Failure{reason}; }
  Result<std::unique_ptr<AudioSamples>> Decode(std::span<const uint8_t>) override { return Failure{reason}; }
  int AcquireVoice() override { return -1; }
  void ReleaseVoice(int) override {}
  void Play(int, const AudioSamples&, bool) override {}
  void Stop(int) override {}
  bool IsPlaying(int) const override { return false; }
  void SetVolume(int, float) override {}
  void SetMuted(bool) override {}

 private:
  std::string reason;
};

}  // namespace jig
