#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/io/exif_orientation.h"
#include "engine/io/image_codec.h"
#include "support/exif_jpeg.h"

namespace jig {
namespace {

constexpr Rgba8 kRed{220, 30, 30, 255}, kGreen{30, 200, 40, 255}, kBlue{30, 40, 220, 255}, kWhite{250, 250, 250, 255};

// Stored pixels with four solid quarters (red, green / blue, white), so every turn and mirror
// shows as a different arrangement of the corners.
Texture Quarters(int width, int height) {
  Texture t(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool right = x >= width / 2, bottom = y >= height / 2;
      t.SetPixel(x, y, bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed));
    }
  }
  return t;
}

std::vector<uint8_t> TaggedJpeg(int width, int height, int value, bool bigEndian = false) {
  auto jpeg = EncodeJpeg(Quarters(width, height), 95);
  EXPECT_TRUE(jpeg.Ok()) << jpeg.Error();
  return test::TagOrientation(*jpeg, value, bigEndian);
}

bool Near(Rgba8 a, Rgba8 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 60; }

// The colour a quarter inset from each corner, away from JPEG's blurred edges.
struct Corners {
  Rgba8 topLeft, topRight, bottomLeft, bottomRight;
};
Corners CornersOf(const Texture& t) {
  const int x0 = t.Width() / 4, x1 = t.Width() * 3 / 4, y0 = t.Height() / 4, y1 = t.Height() * 3 / 4;
  return {t.GetPixel(x0, y0), t.GetPixel(x1, y0), t.GetPixel(x0, y1), t.GetPixel(x1, y1)};
}

TEST(IoExifOrientation, EveryTaggedTurnDecodesUpright) {
  struct Case {
    int value;
    bool portrait;
    Corners upright;
  };
  // Stored 64 x 32: red green over blue white.
  const Case cases[] = {
      {1, false, {kRed, kGreen, kBlue, kWhite}},  {2, false, {kGreen, kRed, kWhite, kBlue}},
      {3, false, {kWhite, kBlue, kGreen, kRed}},  {4, false, {kBlue, kWhite, kRed, kGreen}},
      {5, true, {kRed, kBlue, kGreen, kWhite}},   {6, true, {kBlue, kRed, kWhite, kGreen}},
      {7, true, {kWhite, kGreen, kBlue, kRed}},   {8, true, {kGreen, kWhite, kRed, kBlue}},
  };
  for (const Case& c : cases) {
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE("orientation " + std::to_string(c.value) + (bigEndian ? " (Motorola)" : " (Intel)"));
      const auto bytes = TaggedJpeg(64, 32, c.value, bigEndian);
      EXPECT_EQ(static_cast<int>(ReadJpegOrientation(bytes)), c.value);
      auto decoded = DecodeImage(bytes);
      ASSERT_TRUE(decoded.Ok()) << decoded.Error();
      EXPECT_EQ(decoded->Width(), c.portrait ? 32 : 64);
      EXPECT_EQ(decoded->Height(), c.portrait ? 64 : 32);
      const Corners got = CornersOf(*decoded);
      EXPECT_TRUE(Near(got.topLeft, c.upright.topLeft));
      EXPECT_TRUE(Near(got.topRight, c.upright.topRight));
      EXPECT_TRUE(Near(got.bottomLeft, c.upright.bottomLeft));
      EXPECT_TRUE(Near(got.bottomRight, c.upright.bottomRight));
    }
  }
}

TEST(IoExifOrientation, WantedSizeIsTheUprightSize) {
  // A 256 x 128 sensor picture of a portrait photo, wanted at 64 x 128 upright: decoded at 1/2.
  auto decoded = DecodeImage(TaggedJpeg(256, 128, 6), {64, 128});
  ASSERT_TRUE(decoded.Ok()) << decoded.Error();
  EXPECT_EQ(decoded->Width(), 64);
  EXPECT_EQ(decoded->Height(), 128);
}

TEST(IoExifOrientation, DamagedOrMissingTagsLeaveThePictureAsStored) {
  auto plain = EncodeJpeg(Quarters(64, 32), 95);
  ASSERT_TRUE(plain.Ok());
  std::vector<std::vector<uint8_t>> damaged = {*plain, TaggedJpeg(64, 32, 0), TaggedJpeg(64, 32, 9)};
  // The IFD offset pointing past the block, and the entry count claiming far more than is there.
  auto farOffset = TaggedJpeg(64, 32, 6);
  farOffset[2 + 10 + 4] = 0xF0;
  damaged.push_back(farOffset);
  auto manyEntries = TaggedJpeg(64, 32, 6);
  manyEntries[2 + 10 + 8] = 0xFF, manyEntries[2 + 10 + 9] = 0xFF;
  manyEntries[2 + 10 + 10 + 12] = 0x00, manyEntries[2 + 10 + 10 + 12 + 1] = 0x00;  // hide the real tag
  damaged.push_back(manyEntries);
  // A segment length running past the end of the bytes.
  auto cut = TaggedJpeg(64, 32, 6);
  cut.resize(20);
  EXPECT_EQ(ReadJpegOrientation(cut), ExifOrientation::Normal);
  for (const auto& bytes : damaged) {
    EXPECT_EQ(ReadJpegOrientation(bytes), ExifOrientation::Normal);
    auto decoded = DecodeImage(bytes);
    ASSERT_TRUE(decoded.Ok()) << decoded.Error();
    EXPECT_EQ(decoded->Width(), 64);
    EXPECT_TRUE(Near(CornersOf(*decoded).topLeft, kRed));
  }
}

}  // namespace
}  // namespace jig
