// Reading the player's own photo for a jigsaw: the file is checked before it is decoded (readable,
// at most 20 MB, a JPEG or PNG signature, at most 8192 px a side) and every refusal comes back as a
// message a player can read. The decoded picture is scaled down to a play copy (at most
// kPhotoPlayMaxSide a side) that the table draws and the save keeps.
//   auto photo = LoadPhotoFile(path);  if (!photo) ShowMessage(photo.Error());
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/result.h"
#include "engine/render/texture.h"

namespace jig {

inline constexpr uintmax_t kPhotoMaxFileBytes = 20u * 1024 * 1024;
inline constexpr int kPhotoPlayMaxSide = 2048;

// Bytes of a photo (from a file or a save) to its play copy; refusals as messages.
// `maxSide`: the copy's longest side at most (thumbnails ask for less).
Result<Texture> DecodePhoto(std::span<const uint8_t> bytes, int maxSide = kPhotoPlayMaxSide);
Result<Texture> LoadPhotoFile(const std::filesystem::path& path, int maxSide = kPhotoPlayMaxSide);
// Where a photo's play copy of `width` x `height` is read again once its CPU pixels were let go: the
// photo file while it still gives a copy of that size (an empty path: never), else the puzzle's saved
// picture; transparent when neither can.
std::function<std::vector<Rgba8>()> PhotoPixelSource(std::filesystem::path path,
                                                     std::vector<uint8_t> savedPicture, int width, int height);
// Whether the bytes start like a JPEG or a PNG file.
bool LooksLikePicture(std::span<const uint8_t> bytes);

}  // namespace jig
