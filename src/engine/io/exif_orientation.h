// EXIF orientation: phone cameras store the sensor's pixels as they come and tag how to turn them
// (APP1 "Exif", tag 0x0112). Most portrait phone photos are stored landscape with "rotate 90 CW".
//   const ExifOrientation o = ReadJpegOrientation(bytes);
//   Texture upright = ApplyOrientation(std::move(decoded), o);
#pragma once
#include <cstdint>
#include <span>

#include "engine/render/texture.h"

namespace jig {

// The eight EXIF values; 1 means the pixels are already upright.
enum class ExifOrientation : uint8_t {
  Normal = 1,
  FlipHorizontal = 2,
  Rotate180 = 3,
  FlipVertical = 4,
  Transpose = 5,   // mirrored about the top-left to bottom-right diagonal
  Rotate90Cw = 6,  // turn clockwise to view
  Transverse = 7,  // mirrored about the other diagonal
  Rotate90Ccw = 8,
};

// The orientation a JPEG's first EXIF block tags; Normal when there is none, it is damaged or the
// value is out of range (a bad tag must never make a photo unreadable).
ExifOrientation ReadJpegOrientation(std::span<const uint8_t> jpeg);
// Whether the upright picture has width and height swapped.
bool SwapsAxes(ExifOrientation orientation);
// The stored pixels turned upright.
Texture ApplyOrientation(Texture stored, ExifOrientation orientation);

}  // namespace jig
