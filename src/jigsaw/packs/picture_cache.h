// Picture cache format: a jigsaw picture kept in the key-value store as JPEG (quality 75) in
// standard padded Base64. EncodeCachedPicture makes the text WriteTextureToStore stores;
// DecodeCachedPicture turns a stored text back into pixels, strictly: a damaged or foreign text is
// an error (the caller treats the picture as not cached), never a crash or a garbled picture.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/io/result.h"
#include "engine/render/texture.h"

namespace jig {

constexpr int kCachedPictureQuality = 75;
// Pictures wider or taller than this are refused, downloaded or cached: a jigsaw picture is shown
// at phone size, and each kept picture costs width × height × 4 bytes.
constexpr int kMaxPictureSide = 4096;

Result<std::string> EncodeCachedPicture(const Texture& picture);
Result<Texture> DecodeCachedPicture(std::string_view text);
// Downloaded bytes (JPEG or PNG) to a picture, with the size cap above.
Result<Texture> DecodePictureBytes(std::span<const uint8_t> bytes);

}  // namespace jig
