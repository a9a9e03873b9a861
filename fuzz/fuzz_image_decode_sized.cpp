// Fuzz target: DecodeImage with a wanted size, as the picture cache, the thumbnails and own photos
// ask for one (the first four bytes: wanted width and height; the rest: the picture). A decoded
// picture stays within the caps and, when reduced, still covers the wanted size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/io/image_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const jig::Vec2i wanted{(data[0] << 8 | data[1]) % 4097, (data[2] << 8 | data[3]) % 4097};
  const auto result = jig::DecodeImage(std::span<const uint8_t>(data + 4, size - 4), wanted);
  if (!result) {
    if (result.Error().empty()) std::abort();
    return 0;
  }
  const jig::Texture& t = *result;
  if (t.Width() <= 0 || t.Height() <= 0 || t.Width() > jig::kMaxImageDimension ||
      t.Height() > jig::kMaxImageDimension ||
      static_cast<int64_t>(t.Width()) * t.Height() > jig::kMaxImagePixels ||
      t.Pixels().size() != static_cast<size_t>(t.Width()) * t.Height()) {
    std::abort();
  }
  // Unreduced it is the picture's own size; reduced, it never falls below what was asked.
  const auto full = jig::DecodeImage(std::span<const uint8_t>(data + 4, size - 4));
  if (!full) std::abort();
  const bool reduced = t.Width() < full->Width() || t.Height() < full->Height();
  if (reduced && wanted.x > 0 && wanted.y > 0 && (t.Width() < wanted.x || t.Height() < wanted.y)) std::abort();
  return 0;
}
