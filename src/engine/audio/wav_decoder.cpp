/*
 * Decodes in two passes. The first walks the RIFF chunks up to the sample data, noting the format
 * on the way; the checks after it reject whatever the sample reader cannot handle. The second
 * steps through the output frames, maps each to a fractional input position, blends the two
 * neighbouring frames per output channel and rounds to 16 bits. Samples stay floats from -1 to 1
 * until that last rounding.
 */
#include "engine/audio/wav_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace jig {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// Longer than any sound a game plays (ten minutes of 8-channel 48 kHz).
constexpr uint64_t kMaxFrames = 48000ull * 600;

// Reads a little-endian value of up to 4 bytes: 44 AC (hex) gives 0xAC44, or 44100. It checks no
// bounds, so callers must know that the bytes are there.
uint32_t Le(std::span<const uint8_t> b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
  return v;
}

struct Format {
  uint16_t code = 0;
  int channels = 0;
  int rate = 0;
  int bits = 0;
};

// One sample as -1..1.
float Sample(std::span<const uint8_t> data, size_t at, const Format& f) {
  switch (f.bits) {
    case 8:
      // 8-bit WAVE samples are unsigned with silence at 128: 0 gives -1 and 255 gives about 0.992.
      return (static_cast<int>(data[at]) - 128) / 128.0f;
    case 16:
      return static_cast<int16_t>(Le(data, at, 2)) / 32768.0f;
    case 24: {
      // Moves the 24-bit sign into bit 31, then shifts back as signed to extend it: FF FF FF
      // becomes -1, not 16777215.
      const int32_t v = static_cast<int32_t>(Le(data, at, 3) << 8) >> 8;
      return v / 8388608.0f;
    }
    default: {
      const uint32_t raw = Le(data, at, 4);
      if (f.code == kFormatFloat) {
        float v = 0;
        std::memcpy(&v, &raw, 4);
        // NaN would pass through clamp unchanged and has no meaningful integer value, so
        // non-finite samples become silence.
        return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
      }
      return static_cast<int32_t>(raw) / 2147483648.0f;
    }
  }
}

}  // namespace

Result<std::vector<int16_t>> DecodeWav(std::span<const uint8_t> bytes, int outputRate, int outputChannels) {
  if (outputRate <= 0 || outputChannels <= 0) return Failure{"the output has no sample rate"};
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return Failure{"not a WAVE file"};
  }
  Format format;
  std::span<const uint8_t> data;
  bool haveFormat = false, haveData = false;
  // Starts after the 12-byte RIFF header; each round needs a full 8-byte chunk header, four of
  // name and four of size.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint32_t size = Le(bytes, at + 4, 4);
    const size_t body = at + 8;
    const size_t available = bytes.size() - body;
    if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0) {
      if (size < 16 || size > available) return Failure{"the WAVE format chunk is cut short"};
      format.code = static_cast<uint16_t>(Le(bytes, body, 2));
      format.channels = static_cast<int>(Le(bytes, body + 2, 2));
      format.rate = static_cast<int>(Le(bytes, body + 4, 4));
      format.bits = static_cast<int>(Le(bytes, body + 14, 2));
      // An extensible header keeps the real encoding in the first two bytes of its sub-format
      // field, 24 bytes into the chunk, hence the minimum of 26.
      if (format.code == kFormatExtensible && size >= 26) format.code = static_cast<uint16_t>(Le(bytes, body + 24, 2));
      haveFormat = true;
    } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
      // A writer that never came back to fill in the size leaves it too large: take what is there.
      data = bytes.subspan(body, std::min<size_t>(size, available));
      haveData = true;
      break;
    }
    // Tested before moving on, so an oversized chunk ends the walk and cannot push the position
    // past the file or wrap it.
    if (size > available) break;
    at = body + size + (size & 1);  // chunks are padded to an even length
  }
  if (!haveFormat) return Failure{"the WAVE file has no format chunk"};
  if (!haveData) return Failure{"the WAVE file has no samples"};
  const bool integer = format.code == kFormatPcm && (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32);
  const bool floating = format.code == kFormatFloat && format.bits == 32;
  if (!integer && !floating) {
    return Failure{"unsupported WAVE encoding (format " + std::to_string(format.code) + ", " +
                   std::to_string(format.bits) + " bits)"};
  }
  if (format.channels < 1 || format.channels > 8 || format.rate < 1000 || format.rate > 384000) {
    return Failure{"the WAVE file's channels or rate are out of range"};
  }
  const size_t frameBytes = static_cast<size_t>(format.channels) * (format.bits / 8);
  // Whole frames only: a partial frame at the end is dropped, which keeps every later sample read
  // inside the data.
  const uint64_t inFrames = data.size() / frameBytes;
  const uint64_t outFrames = inFrames * static_cast<uint64_t>(outputRate) / static_cast<uint64_t>(format.rate);
  // Both counts are limited before the output is reserved, since a low input rate can make a short
  // file grow greatly.
  if (inFrames > kMaxFrames || outFrames > kMaxFrames) return Failure{"the WAVE file is too long"};

  const auto channelValue = [&](uint64_t frame, int outChannel) {
    const size_t base = static_cast<size_t>(frame) * frameBytes;
    const size_t width = format.bits / 8;
    if (format.channels == outputChannels) return Sample(data, base + outChannel * width, format);
    if (format.channels == 1) return Sample(data, base, format);
    if (outputChannels == 1) {
      float sum = 0;
      for (int c = 0; c < format.channels; ++c) sum += Sample(data, base + c * width, format);
      return sum / format.channels;
    }
    // Outputs beyond the last input channel repeat it: stereo to four channels gives 0, 1, 1, 1.
    // Surplus input channels are left out.
    return Sample(data, base + std::min(outChannel, format.channels - 1) * width, format);
  };
  std::vector<int16_t> out;
  out.reserve(static_cast<size_t>(outFrames) * outputChannels);
  const double step = static_cast<double>(format.rate) / outputRate;
  for (uint64_t i = 0; i < outFrames; ++i) {
    const double position = i * step;
    // With no input frames outFrames is 0 too, so inFrames - 1 is never reached at zero. From
    // 22050 to 44100 Hz the step is 0.5: output 3 sits at 1.5 and blends frames 1 and 2 equally.
    // Past the last frame both indices stop there and its value is held.
    const uint64_t a = std::min<uint64_t>(static_cast<uint64_t>(position), inFrames - 1);
    const uint64_t b = std::min<uint64_t>(a + 1, inFrames - 1);
    const float t = static_cast<float>(position - static_cast<double>(a));
    for (int c = 0; c < outputChannels; ++c) {
      const float v = channelValue(a, c) * (1 - t) + channelValue(b, c) * t;
      // Scaling by 32767 keeps both ends in range: 1 gives 32767 and -1 gives -32767.
      out.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
    }
  }
  return out;
}

}  // namespace jig
