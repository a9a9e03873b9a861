/*
 * Finds the orientation stored in a JPEG's EXIF data and turns decoded pixels upright.
 * ReadJpegOrientation walks the header segments to the EXIF block, and OrientationInTiff looks up
 * the tag in its first directory; ApplyOrientation then moves each pixel to its upright place.
 * Missing or malformed data reads as Normal, so the picture stays as stored.
 */
#include "engine/io/exif_orientation.h"

#include <cstring>
#include <utility>

namespace jig {
namespace {

// A bounds-checked reader over the TIFF block inside APP1, in the byte order its header names.
struct TiffReader {
  std::span<const uint8_t> bytes;
  bool littleEndian = true;

  // Subtracts rather than adding offset and n, which could wrap. With 20 bytes, Has(16, 4) holds
  // and Has(17, 4) does not.
  bool Has(size_t offset, size_t n) const { return offset <= bytes.size() && n <= bytes.size() - offset; }
  // Does no bounds check, nor does U32: call Has first. The bytes 01 12 read as 0x0112 in
  // big-endian order and 0x1201 in little-endian.
  uint16_t U16(size_t o) const {
    return littleEndian ? static_cast<uint16_t>(bytes[o] | (bytes[o + 1] << 8))
                        : static_cast<uint16_t>((bytes[o] << 8) | bytes[o + 1]);
  }
  uint32_t U32(size_t o) const {
    const uint32_t a = bytes[o], b = bytes[o + 1], c = bytes[o + 2], d = bytes[o + 3];
    return littleEndian ? (a | (b << 8) | (c << 16) | (d << 24)) : ((a << 24) | (b << 16) | (c << 8) | d);
  }
};

ExifOrientation OrientationInTiff(std::span<const uint8_t> tiff) {
  TiffReader r{tiff};
  if (!r.Has(0, 8)) return ExifOrientation::Normal;
  if (tiff[0] == 'I' && tiff[1] == 'I') {
    r.littleEndian = true;
  } else if (tiff[0] == 'M' && tiff[1] == 'M') {
    r.littleEndian = false;
  } else {
    return ExifOrientation::Normal;
  }
  if (r.U16(2) != 42) return ExifOrientation::Normal;
  // Offsets count from the start of the TIFF block, not of the JPEG.
  const size_t ifd = r.U32(4);
  if (!r.Has(ifd, 2)) return ExifOrientation::Normal;
  const size_t entries = r.U16(ifd);
  for (size_t i = 0; i < entries; ++i) {
    // Entries of 12 bytes follow a 2-byte count: with the directory at 8, entry 1 starts at 8 + 2
    // + 12 = 22.
    const size_t entry = ifd + 2 + i * 12;
    // The count comes from the file and may promise more entries than there are bytes.
    if (!r.Has(entry, 12)) break;
    constexpr uint16_t kOrientationTag = 0x0112, kShortType = 3;
    if (r.U16(entry) != kOrientationTag) continue;
    if (r.U16(entry + 2) != kShortType) return ExifOrientation::Normal;
    // A short fills the first two bytes of the 4-byte value field in either byte order.
    const uint16_t value = r.U16(entry + 8);
    return value >= 1 && value <= 8 ? static_cast<ExifOrientation>(value) : ExifOrientation::Normal;
  }
  return ExifOrientation::Normal;
}

}  // namespace

ExifOrientation ReadJpegOrientation(std::span<const uint8_t> jpeg) {
  if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return ExifOrientation::Normal;
  size_t i = 2;
  // EXIF sits among the header segments, before the first scan.
  while (i + 4 <= jpeg.size()) {
    if (jpeg[i] != 0xFF) return ExifOrientation::Normal;
    const uint8_t marker = jpeg[i + 1];
    // Extra 0xFF bytes may pad the space before a marker, so move on by one and look again.
    if (marker == 0xFF) {
      ++i;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return ExifOrientation::Normal;  // start of scan, end of image
    // The length is big-endian and includes its own two bytes but not the marker. A length of 16
    // means a body of 14 and a step of 18 to the next segment.
    const size_t length = (size_t{jpeg[i + 2]} << 8) | jpeg[i + 3];
    if (length < 2 || length > jpeg.size() - i - 2) return ExifOrientation::Normal;
    const std::span<const uint8_t> body = jpeg.subspan(i + 4, length - 2);
    static constexpr char kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
    // APP1 segments can carry other data, such as XMP, so one without this signature is passed
    // over.
    if (marker == 0xE1 && body.size() >= 6 && std::memcmp(body.data(), kExif, 6) == 0) {
      return OrientationInTiff(body.subspan(6));
    }
    i += 2 + length;
  }
  return ExifOrientation::Normal;
}

// Values 5 to 8 involve a quarter turn or a diagonal flip, which exchange width and height.
bool SwapsAxes(ExifOrientation orientation) { return static_cast<int>(orientation) >= 5; }

Texture ApplyOrientation(Texture stored, ExifOrientation orientation) {
  if (orientation == ExifOrientation::Normal) return stored;
  const int w = stored.Width(), h = stored.Height();
  const bool swap = SwapsAxes(orientation);
  const int outW = swap ? h : w, outH = swap ? w : h;
  std::vector<Rgba8> out(stored.Pixels().size());
  const std::vector<Rgba8>& src = stored.Pixels();
  // Goes through the stored pixels and computes where each lands. For Rotate90Cw, a 3 x 2 picture
  // becomes 2 x 3 and its top-left pixel (0, 0) goes to (1, 0), the top right.
  for (int sy = 0; sy < h; ++sy) {
    const Rgba8* row = src.data() + static_cast<size_t>(sy) * w;
    for (int sx = 0; sx < w; ++sx) {
      int ox = sx, oy = sy;
      switch (orientation) {
        case ExifOrientation::FlipHorizontal: ox = w - 1 - sx; break;
        case ExifOrientation::Rotate180: ox = w - 1 - sx, oy = h - 1 - sy; break;
        case ExifOrientation::FlipVertical: oy = h - 1 - sy; break;
        case ExifOrientation::Transpose: ox = sy, oy = sx; break;
        case ExifOrientation::Rotate90Cw: ox = h - 1 - sy, oy = sx; break;
        case ExifOrientation::Transverse: ox = h - 1 - sy, oy = w - 1 - sx; break;
        case ExifOrientation::Rotate90Ccw: ox = sy, oy = w - 1 - sx; break;
        case ExifOrientation::Normal: break;
      }
      out[static_cast<size_t>(oy) * outW + ox] = row[sx];
    }
  }
  Texture upright(outW, outH, std::move(out));
  upright.name = std::move(stored.name);
  upright.filter = stored.filter;
  upright.mipmaps = stored.mipmaps;
  return upright;
}

}  // namespace jig
