// Pictures scaled down to fit a size: the play copy of a photo, a pack's picture, a thumbnail.
//   auto picture = DecodeToFit(bytes, 2048);  if (!picture) Log::Warn(picture.Error());
#pragma once
#include <cstdint>
#include <span>

#include "engine/core/result.h"
#include "engine/render/texture.h"

namespace jig {

// Area-averaged copy with neither side above maxSide (the same picture when it already fits).
Texture ScaleToFit(const Texture& picture, int maxSide);
// JPEG or PNG bytes to a picture with neither side above maxSide: a large JPEG is reduced in the
// decoder first (TurboJPEG's scales), then area-averaged to fit. Errors are the decoder's own.
Result<Texture> DecodeToFit(std::span<const uint8_t> bytes, int maxSide);

}  // namespace jig
