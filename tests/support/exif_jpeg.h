// A phone-style JPEG fixture: EXIF's orientation tag added to any JPEG, as cameras write it (an
// APP1 "Exif" segment right after the start marker, one IFD with a resolution unit and the tag).
//   auto bytes = test::TagOrientation(*EncodeJpeg(picture, 90), 6);  // "rotate 90 CW to view"
#pragma once
#include <cstdint>
#include <vector>

namespace jig::test {

inline std::vector<uint8_t> TagOrientation(std::vector<uint8_t> jpeg, int value, bool bigEndian = false) {
  std::vector<uint8_t> tiff;
  auto u16 = [&](int v) {
    const auto hi = static_cast<uint8_t>(v >> 8), lo = static_cast<uint8_t>(v);
    tiff.push_back(bigEndian ? hi : lo);
    tiff.push_back(bigEndian ? lo : hi);
  };
  auto u32 = [&](uint32_t v) {
    u16(static_cast<int>(bigEndian ? v >> 16 : v & 0xFFFF));
    u16(static_cast<int>(bigEndian ? v & 0xFFFF : v >> 16));
  };
  tiff.push_back(bigEndian ? 'M' : 'I');
  tiff.push_back(bigEndian ? 'M' : 'I');
  u16(42), u32(8);  // header, IFD0 at offset 8
  u16(2);           // two entries
  u16(0x0128), u16(3), u32(1), u16(2), u16(0);
  u16(0x0112), u16(3), u32(1), u16(value), u16(0);
  u32(0);  // no next IFD
  std::vector<uint8_t> segment = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
  segment.insert(segment.end(), tiff.begin(), tiff.end());
  const size_t length = segment.size() - 2;
  segment[2] = static_cast<uint8_t>(length >> 8);
  segment[3] = static_cast<uint8_t>(length);
  jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
  return jpeg;
}

}  // namespace jig::test
