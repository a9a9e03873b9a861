/*
 * Decodes sounds to 16-bit stereo at the output's rate and adds up the playing voices whenever the
 * page asks for frames. The game's calls and Mix work on the same voice table under one mutex. A
 * voice is acquired, played and released by its number, and a number out of range is ignored. The
 * page reaches the open output through a weak pointer and gets silence when there is none.
 */
#include "platform/web/web_audio_output.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "engine/audio/wav_decoder.h"

namespace jig {
namespace {

constexpr int kVoices = 32;

class WebSamples final : public AudioSamples {
 public:
  // The samples are shared and constant, so a voice can play on after the WebSamples it came from
  // is destroyed.
  WebSamples(std::vector<int16_t> pcm, int channels, int rate)
      : data(std::make_shared<const std::vector<int16_t>>(std::move(pcm))), channels(channels), rate(rate) {}
  // The vector counts single values, not frames: 88200 values in 2 channels at 44100 make 1
  // second.
  double Seconds() const override { return static_cast<double>(data->size()) / channels / rate; }
  AudioPcm Pcm() const override { return {std::span<const int16_t>(*data), channels, rate}; }

  std::shared_ptr<const std::vector<int16_t>> data;
  int channels;
  int rate;
};

class WebAudioOutput final : public AudioOutput, public std::enable_shared_from_this<WebAudioOutput> {
 public:
  explicit WebAudioOutput(const AudioDeviceOptions& o) : rate(o.frequency) {}

  bool IsOpen() const override { return true; }
  const std::string& Error() const override { return noError; }

  Result<std::unique_ptr<AudioSamples>> Decode(const std::string& path) override {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Failure{"the sound " + path + " cannot be read"};
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return Decode(bytes);
  }

  Result<std::unique_ptr<AudioSamples>> Decode(std::span<const uint8_t> bytes) override {
    // Converting to the output's rate and channels here lets Mix step through the samples one by
    // one without resampling.
    auto pcm = DecodeWav(bytes, rate, kChannels);
    if (!pcm) return Failure{pcm.Error()};
    return std::unique_ptr<AudioSamples>(std::make_unique<WebSamples>(std::move(*pcm), kChannels, rate));
  }

  // `taken` is separate from `data`, so a silent voice stays reserved until ReleaseVoice. A new
  // voice starts at volume 1; with all 32 taken the result is -1, which the other methods ignore.
  int AcquireVoice() override {
    std::lock_guard lock(mutex);
    for (int i = 0; i < kVoices; ++i) {
      if (!voices[i].taken) {
        voices[i] = Voice{};
        voices[i].taken = true;
        return i;
      }
    }
    return -1;
  }
  void ReleaseVoice(int voice) override {
    std::lock_guard lock(mutex);
    if (Valid(voice)) voices[voice] = Voice{};
  }
  // Starts from the first sample even if the voice was already playing; its volume is kept.
  void Play(int voice, const AudioSamples& samples, bool loop) override {
    std::lock_guard lock(mutex);
    if (!Valid(voice)) return;
    Voice& v = voices[voice];
    const auto* ours = dynamic_cast<const WebSamples*>(&samples);
    if (!ours || ours->rate != rate || ours->channels != kChannels) {
      v.data.reset();  // another output's samples: the voice stops
      return;
    }
    v.data = ours->data;
    v.position = 0;
    v.loop = loop;
  }
  void Stop(int voice) override {
    std::lock_guard lock(mutex);
    if (Valid(voice)) voices[voice].data.reset();
  }
  // A clip that does not loop counts as playing until a Mix call runs past its end.
  bool IsPlaying(int voice) const override {
    std::lock_guard lock(mutex);
    return Valid(voice) && voices[voice].data != nullptr;
  }
  void SetVolume(int voice, float volume) override {
    std::lock_guard lock(mutex);
    if (Valid(voice)) voices[voice].volume = std::clamp(volume, 0.0f, 1.0f);
  }
  void SetMuted(bool value) override {
    std::lock_guard lock(mutex);
    muted = value;
  }

  void Mix(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
    std::lock_guard lock(mutex);
    for (Voice& v : voices) {
      if (!v.data) continue;
      const std::vector<int16_t>& samples = *v.data;
      // Dividing by 32768 brings 16-bit values into -1..1: a sample of 16384 at volume 0.5 adds
      // 0.25. Muting only zeroes the gain, so positions still advance and clips end on time.
      const float gain = muted ? 0.0f : v.volume / 32768.0f;
      for (size_t i = 0; i < static_cast<size_t>(frames) * kChannels; ++i) {
        // The end is checked before each read, so a loop wraps in the middle of a buffer without a
        // gap. An empty clip must stop even when looping, as it has no sample 0 to return to. The
        // reset may free the vector behind `samples`, hence the immediate break.
        if (v.position >= samples.size()) {
          if (!v.loop || samples.empty()) {
            v.data.reset();
            break;
          }
          v.position = 0;
        }
        out[i] += samples[v.position++] * gain;
      }
    }
    // Clamped after all voices are added: two at 0.8 sum to 1.6 and come out as 1.
    for (size_t i = 0; i < static_cast<size_t>(frames) * kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }

 private:
  static constexpr int kChannels = 2;
  struct Voice {
    bool taken = false;
    std::shared_ptr<const std::vector<int16_t>> data;  // null when silent
    size_t position = 0;
    float volume = 1;
    bool loop = false;
  };
  static bool Valid(int voice) { return voice >= 0 && voice < kVoices; }

  const int rate;
  const std::string noError;
  mutable std::mutex mutex;
  Voice voices[kVoices];
  bool muted = false;
};

// The output the page mixes from; the game opens one.
std::weak_ptr<WebAudioOutput> mixed;

// clang-format off
EM_JS(void, TellPageTheSoundRate, (int rate), {
  if (typeof jigswap !== "undefined" && jigswap.setSoundRate) jigswap.setSoundRate(rate);
});
// clang-format on

}  // namespace

std::shared_ptr<AudioOutput> OpenWebAudio(const AudioDeviceOptions& options) {
  auto output = std::make_shared<WebAudioOutput>(options);
  // Held weakly, so the page's mixing does not keep the output alive once the game lets go of it.
  mixed = output;
  TellPageTheSoundRate(options.frequency);
  return output;
}

}  // namespace jig

extern "C" EMSCRIPTEN_KEEPALIVE void jigswap_audio_mix(float* out, int frames) {
  if (!out || frames <= 0) return;
  // The locked pointer keeps the output alive until Mix returns.
  if (auto output = jig::mixed.lock()) {
    output->Mix(out, frames);
  } else {
    // The 2 must match kChannels, which is private to the class.
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
  }
}
