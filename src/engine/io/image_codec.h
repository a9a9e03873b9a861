// ImageCodec: JPEG and PNG bytes to RGBA8 textures and back.
// DecodeImage tells the two formats apart by their signature, so a cached picture or a download
// can be handed over as it is; bad, truncated or oversized bytes come back as an error text, never
// a crash. EncodeJpeg feeds the picture cache (quality 75, 4:2:0); EncodePng/WritePngFile are for
// screenshots, where exact pixels matter more than size.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/io/result.h"
#include "engine/render/texture.h"

namespace jig {

// Pictures larger than this in either direction are refused before any pixel memory is taken.
constexpr int kMaxImageDimension = 8192;

// reduceToward > 0: a JPEG may come back reduced by 2, 4 or 8 as long as its longer side stays at
// least that many pixels (a big photo wanted smaller decodes several times faster); PNGs come whole.
Result<Texture> DecodeImage(std::span<const uint8_t> bytes, int reduceToward = 0);

// Alpha is dropped (JPEG has none). Quality is clamped to 1..100.
Result<std::vector<uint8_t>> EncodeJpeg(const Texture& texture, int quality);
Result<std::vector<uint8_t>> EncodePng(const Texture& texture);
// Writes EncodePng's bytes; the error names the file when it cannot be written.
Result<bool> WritePngFile(const Texture& texture, const std::filesystem::path& path);

}  // namespace jig
