// LevelWav: a mono 16-bit 44.1 kHz WAV file held in memory, every sample one value, so the clip is
// easy to find again in a mix. Sound tests load it with AudioDevice::LoadClip(bytes, name).
#pragma once
#include <cstdint>
#include <vector>

namespace jig {

inline std::vector<uint8_t> LevelWav(int16_t value, uint32_t samples) {
  std::vector<uint8_t> out;
  out.reserve(44 + static_cast<size_t>(samples) * 2);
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
  put32(36 + samples * 2);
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
  put32(samples * 2);
  for (uint32_t i = 0; i < samples; ++i) put16(static_cast<uint16_t>(value));
  return out;
}

}  // namespace jig
