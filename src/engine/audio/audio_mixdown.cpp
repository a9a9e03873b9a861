/*
 * Mixes the started clips into 16-bit samples. Start and stop events, keyed by the caller's voice
 * pointer, edit a list of voices; Render adds each voice to a float buffer, advances it, drops the
 * finished ones and appends the clamped sums.
 */
#include "engine/audio/audio_mixdown.h"

#include <algorithm>
#include <cmath>

namespace jig {

AudioMixdown::AudioMixdown(int r, int c) : rate(std::max(1, r)), channels(std::max(1, c)) {}

void AudioMixdown::OnClipStarted(const void* voice, const AudioClipPtr& clip, float volume, bool loop) {
  // Runs before the new clip is checked, so an id is listed at most once and an unusable clip
  // still ends the old sound.
  OnClipStopped(voice);
  if (!clip) return;
  Voice v;
  v.pcm = clip->Pcm();
  if (v.pcm.samples.empty() || v.pcm.channels <= 0 || v.pcm.rate <= 0) return;
  v.id = voice;
  v.clip = clip;
  // A 22050 Hz clip in a 44100 Hz mix steps by 0.5, so each clip frame is used twice, without
  // interpolation.
  v.step = static_cast<double>(v.pcm.rate) / rate;
  v.volume = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
  v.loop = loop;
  voices.push_back(std::move(v));
}

void AudioMixdown::OnClipStopped(const void* voice) {
  std::erase_if(voices, [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixdown::Render(size_t frames, std::vector<int16_t>& out) {
  mix.assign(frames * channels, 0.0f);
  for (Voice& v : voices) {
    const size_t clipFrames = v.pcm.samples.size() / v.pcm.channels;
    for (size_t f = 0; f < frames; ++f) {
      auto at = static_cast<size_t>(v.position);
      if (at >= clipFrames) {
        if (!v.loop || clipFrames == 0) break;
        // Keeps the fraction beyond the end so a loop does not drift: 100.5 in a 100-frame clip
        // goes on at 0.5.
        v.position = std::fmod(v.position, static_cast<double>(clipFrames));
        at = static_cast<size_t>(v.position);
      }
      const int16_t* frame = &v.pcm.samples[at * v.pcm.channels];
      // A mono clip feeds every output channel; extra clip channels beyond ours are left out.
      for (int c = 0; c < channels; ++c) mix[f * channels + c] += frame[c % v.pcm.channels] * v.volume;
      v.position += v.step;
    }
  }
  std::erase_if(voices, [](const Voice& v) {
    const size_t clipFrames = v.pcm.samples.size() / v.pcm.channels;  // whole frames
    return !v.loop && v.position >= static_cast<double>(clipFrames);
  });
  out.reserve(out.size() + mix.size());
  // Muting acts only here, so voices have moved on as usual. Two samples of 20000 add up to 40000
  // and come out as 32767.
  for (float s : mix) {
    // Overlapping sounds are clipped, as the device's own mixer does.
    out.push_back(muted ? int16_t{0} : static_cast<int16_t>(std::clamp(std::lround(s), -32768L, 32767L)));
  }
}

}  // namespace jig
