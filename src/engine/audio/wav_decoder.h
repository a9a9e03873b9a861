// DecodeWav: a RIFF/WAVE file's samples, as an output without a decoder of its own plays them: signed
// 16-bit, interleaved, converted to the output's rate (linear interpolation) and channel count (mono
// spread to both sides, stereo averaged to mono). Reads integer PCM of 8, 16, 24 or 32 bits and 32-bit
// float; a truncated or malformed file is refused with the reason, never read past its end.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/result.h"

namespace jig {

Result<std::vector<int16_t>> DecodeWav(std::span<const uint8_t> bytes, int outputRate, int outputChannels);

}  // namespace jig
