/*
 * Cached text and downloaded bytes both end in DecodePictureBytes, so one size limit holds for
 * both, and errors come back as Failure values.
 */
#include "jigsaw/packs/picture_cache.h"

#include "engine/io/base64.h"
#include "engine/io/image_codec.h"
#include "engine/io/picture_fit.h"

namespace jig {

Result<std::string> EncodeCachedPicture(const Texture& picture) {
  auto jpeg = EncodeJpeg(picture, kCachedPictureQuality);
  if (!jpeg) return Failure{jpeg.Error()};
  return Base64Encode(*jpeg);
}

Result<Texture> DecodePictureBytes(std::span<const uint8_t> bytes) { return DecodeToFit(bytes, kMaxPictureSide); }

Result<Texture> DecodeCachedPicture(std::string_view text) {
  // Checked first, so that an absent entry reads differently from a damaged one.
  if (text.empty()) return Failure{"nothing cached"};
  auto bytes = Base64Decode(text);
  if (!bytes) return Failure{"not Base64: " + bytes.Error()};
  return DecodePictureBytes(*bytes);
}

}  // namespace jig
