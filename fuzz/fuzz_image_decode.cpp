// Fuzz target: DecodeImage on any bytes, as a download or a cached picture could hand them over.
// A decoded picture must have the size it claims and never exceed the dimension cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/io/image_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto result = jig::DecodeImage(std::span<const uint8_t>(data, size));
  if (result) {
    const jig::Texture& texture = *result;
    if (texture.Width() <= 0 || texture.Height() <= 0 || texture.Width() > jig::kMaxImageDimension ||
        texture.Height() > jig::kMaxImageDimension ||
        texture.Pixels().size() != static_cast<size_t>(texture.Width()) * texture.Height()) {
      std::abort();
    }
  } else if (result.Error().empty()) {
    std::abort();
  }
  return 0;
}
