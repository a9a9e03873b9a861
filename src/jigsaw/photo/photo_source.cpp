/*
 * Turns the bytes of a photo into a play copy, either straight from memory or from a path.
 * LoadPhotoFile checks the path and the size, reads the whole file and hands the bytes to
 * DecodePhoto, which repeats the size check because saved bytes can reach it without a path.
 * PhotoPixelSource packs the same route into a callable for later, with the saved picture as its
 * second choice.
 */
#include "jigsaw/photo/photo_source.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/image_codec.h"
#include "engine/io/picture_fit.h"

namespace jig {

bool LooksLikePicture(std::span<const uint8_t> bytes) {
  static constexpr uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
  static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto startsWith = [&](std::span<const uint8_t> sig) {
    // The length test comes first, since std::equal reads as many bytes as the signature has: a
    // 2-byte input is refused without touching a third byte.
    return bytes.size() >= sig.size() && std::equal(sig.begin(), sig.end(), bytes.begin());
  };
  return startsWith(kJpeg) || startsWith(kPng);
}

Result<Texture> DecodePhoto(std::span<const uint8_t> bytes, int maxSide) {
  if (bytes.empty()) return Failure{"The file is empty."};
  if (bytes.size() > kPhotoMaxFileBytes) return Failure{"The photo is larger than 20 MB."};
  if (!LooksLikePicture(bytes)) return Failure{"The file is not a JPEG or PNG picture."};
  auto decoded = DecodeToFit(bytes, maxSide);
  if (!decoded) {
    // Which limit was hit can be told only from the wording of the codec's error, so these two
    // fragments must stay in step with its messages.
    if (decoded.Error().find("pixels on a side") != std::string::npos) {
      return Failure{"The photo is larger than 8192 pixels on a side."};
    }
    if (decoded.Error().find("megapixels") != std::string::npos) {
      return Failure{"The photo has more than 32 megapixels."};
    }
    return Failure{"The picture cannot be read (" + decoded.Error() + ")."};
  }
  if (decoded->Width() < 16 || decoded->Height() < 16) return Failure{"The photo is too small to cut."};
  decoded->name = "Photo";
  return decoded;
}

Result<Texture> LoadPhotoFile(const std::filesystem::path& path, int maxSide) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status))
    return Failure{"The photo " + path.filename().string() + " was not found."};
  if (!std::filesystem::is_regular_file(status))
    return Failure{"The photo " + path.filename().string() + " is not a file."};
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return Failure{"The photo " + path.filename().string() + " cannot be read."};
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > kPhotoMaxFileBytes) return Failure{"The photo is larger than 20 MB."};
  std::ifstream in(path, std::ios::binary);
  if (!in) return Failure{"The photo " + path.filename().string() + " cannot be read."};
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    return Failure{"The photo " + path.filename().string() + " cannot be read."};
  }
  return DecodePhoto(bytes, maxSide);
}

std::function<std::vector<Rgba8>()> PhotoPixelSource(std::filesystem::path path,
                                                     std::vector<uint8_t> savedPicture, int width, int height) {
  // Copies of the returned function share one picture through this pointer instead of each
  // duplicating the bytes.
  auto saved = std::make_shared<const std::vector<uint8_t>>(std::move(savedPicture));
  return [path = std::move(path), saved, width, height]() -> std::vector<Rgba8> {
    // The size must match exactly, so `width` and `height` have to come from a copy made with the
    // default side limit, the one LoadPhotoFile uses here.
    auto fits = [&](const Result<Texture>& t) { return t && t->Width() == width && t->Height() == height; };
    if (!path.empty()) {
      if (auto file = LoadPhotoFile(path); fits(file)) return std::move(file->Pixels());
    }
    if (auto picture = DecodeImage(*saved); fits(picture)) return std::move(picture->Pixels());
    Log::Error("The photo's pixels cannot be read again");
    return {};
  };
}

}  // namespace jig
