// Base64: the standard alphabet of RFC 4648 with '=' padding and no line breaks.
// The jigsaw's picture cache keeps each JPEG as Base64 text in the key-value store; decoding is
// strict (bad characters, bad padding, a wrong length or stray bits are errors) because a damaged
// cache entry must read as "not cached" rather than as a garbled picture.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace jig {

std::string Base64Encode(std::span<const uint8_t> bytes);
Result<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace jig
