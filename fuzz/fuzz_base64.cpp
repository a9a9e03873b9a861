// Fuzz target: Base64Decode on any text, the way a damaged picture-cache entry would reach it.
// Whatever decodes must encode back to exactly the same text (the decoder only accepts the
// canonical form), and every byte string must survive an encode/decode round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/io/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto decoded = jig::Base64Decode(text)) {
    if (jig::Base64Encode(*decoded) != text) std::abort();
  }
  const std::span<const uint8_t> bytes(data, size);
  const auto back = jig::Base64Decode(jig::Base64Encode(bytes));
  if (!back || !std::equal(back->begin(), back->end(), bytes.begin(), bytes.end())) std::abort();
  return 0;
}
