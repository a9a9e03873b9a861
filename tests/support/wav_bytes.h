// WAV files held in memory for sound tests: MonoWav wraps 16-bit samples at 44.1 kHz in a WAV
// header; LevelWav holds one value throughout, so the clip is easy to find again in a mix.
// Load them with AudioDevice::LoadClip(bytes, name).
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace jig {

inline std::vector<uint8_t> MonoWav(std::span<const int16_t> samples) {
  const auto count = static_cast<uint32_t>(samples.size());
  std::vector<uint8_t> out;
  out.reserve(44 + static_cast<size_t>(count) * 2);
  auto put16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto put32 = [&](uint32_t v) {
    put16(static_cast<uint16_t>(v & 0xFFFF));
    put16(static_cast<uint16_t>(v >> 16));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
  };
  tag("RIFF");
  put32(36 + count * 2);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(44100);
  put32(44100 * 2);
  put16(2);
  put16(16);
  tag("data");
  put32(count * 2);
  for (int16_t s : samples) put16(static_cast<uint16_t>(s));
  return out;
}

inline std::vector<uint8_t> LevelWav(int16_t value, uint32_t samples) {
  return MonoWav(std::vector<int16_t>(samples, value));
}

}  // namespace jig
