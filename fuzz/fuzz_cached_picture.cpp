// Fuzz target: a cached jigsaw picture (Base64 of a JPEG or PNG) read back from the store, as a
// damaged or foreign entry could hand it over. It decodes to a picture within the side cap or is
// an error with a reason; never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "jigsaw/packs/picture_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto result = jig::DecodeCachedPicture(text);
  if (result) {
    const jig::Texture& picture = *result;
    if (picture.Width() <= 0 || picture.Height() <= 0 || picture.Width() > jig::kMaxPictureSide ||
        picture.Height() > jig::kMaxPictureSide ||
        picture.Pixels().size() != static_cast<size_t>(picture.Width()) * picture.Height()) {
      std::abort();
    }
  } else if (result.Error().empty()) {
    std::abort();
  }
  return 0;
}
