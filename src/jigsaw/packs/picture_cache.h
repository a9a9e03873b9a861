// Picture cache format: a jigsaw picture kept in the key-value store as JPEG (quality 75) in
// standard padded Base64. EncodeCachedPicture makes the text WriteTextureToStore stores;
// DecodeCachedPicture turns a stored text back into pixels (scaled to fit as downloads are), strictly: a damaged or foreign text is
// an error (the caller treats the picture as not cached), never a crash or a garbled picture.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/result.h"
#include "engine/render/texture.h"

namespace jig {

constexpr int kCachedPictureQuality = 75;
// Pictures are scaled down to fit this side, downloaded or cached: the board shows a picture at
// most 1080 reference pixels tall (the game's own are 720 × 1080), and each kept picture costs
// width × height × 4 bytes twice over (its grey copy on the button).
constexpr int kMaxPictureSide = 1080;

Result<std::string> EncodeCachedPicture(const Texture& picture);
Result<Texture> DecodeCachedPicture(std::string_view text);
// Downloaded bytes (JPEG or PNG, up to 8192 px a side) to a picture scaled to fit the side above.
Result<Texture> DecodePictureBytes(std::span<const uint8_t> bytes);

}  // namespace jig
