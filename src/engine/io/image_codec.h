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

#include "engine/core/math.h"
#include "engine/core/result.h"
#include "engine/render/texture.h"

namespace jig {

// Pictures larger than this in either direction, or with more pixels than kMaxImagePixels, are
// refused before any pixel memory is taken; so are files whose claimed size their bytes could not
// possibly hold (a few hundred bytes claiming 8192 x 8192).
constexpr int kMaxImageDimension = 8192;
constexpr int64_t kMaxImagePixels = int64_t{32} * 1024 * 1024;  // 128 MiB of RGBA

// wantedSize: the size the caller needs (0 x 0: the picture's own). A JPEG larger than that in both
// directions is decoded at the smallest of TurboJPEG's scales (1/8 .. 7/8) that still covers it,
// which takes a fraction of the time and memory; the caps above apply to the decoded size.
Result<Texture> DecodeImage(std::span<const uint8_t> bytes, Vec2i wantedSize = {});

// Alpha is dropped (JPEG has none). Quality is clamped to 1..100.
Result<std::vector<uint8_t>> EncodeJpeg(const Texture& texture, int quality);
Result<std::vector<uint8_t>> EncodePng(const Texture& texture);
// Writes EncodePng's bytes; the error names the file when it cannot be written.
Result<bool> WritePngFile(const Texture& texture, const std::filesystem::path& path);

}  // namespace jig
