#include "jigsaw/photo/photo_source.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

#include <filesystem>
#include <fstream>

#include "photo_test_support.h"

namespace jig {
namespace {

// A real JPEG whose frame header claims 9000 px across: refused before any pixel memory is taken.
std::vector<uint8_t> WideJpeg() {
  std::vector<uint8_t> bytes = *EncodeJpeg(Texture(16, 16, {9, 9, 9, 255}), 50);
  for (size_t i = 0; i + 8 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2)) {
      bytes[i + 7] = 9000 >> 8;  // width, after length (2), precision (1) and height (2)
      bytes[i + 8] = 9000 & 0xFF;
      break;
    }
  }
  return bytes;
}

// A real 6000 x 6000 PNG (36 megapixels, each side well under 8192): grey with a little noise, so
// its bytes could hold it and only the pixel cap refuses it.
std::vector<uint8_t> HugePng() {
  constexpr int kSide = 6000;
  std::vector<uint8_t> grey(static_cast<size_t>(kSide) * kSide, 128);
  for (size_t i = 0; i < grey.size(); i += 97) grey[i] = static_cast<uint8_t>(i * 31);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = kSide;
  image.height = kSide;
  image.format = PNG_FORMAT_GRAY;
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  std::vector<uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, grey.data(), 0, nullptr));
  out.resize(size);
  return out;
}

TEST(PhotoSource, RefusedFilesSayWhy) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.Path() / "folder");
  {
    // Over 20 MB without writing 20 MB: a sparse file.
    std::ofstream big(dir.File("big.jpg"), std::ios::binary);
    big.seekp(21 * 1024 * 1024);
    big.put('\0');
  }
  struct Case {
    std::string file;
    std::string message;
  };
  const Case cases[] = {
      {dir.File("missing.jpg"), "The photo missing.jpg was not found."},
      {dir.File("folder"), "The photo folder is not a file."},
      {test::WriteBytes(dir, "empty.jpg", {}), "The file is empty."},
      {test::WriteBytes(dir, "notes.jpg", {'h', 'e', 'l', 'l', 'o'}), "The file is not a JPEG or PNG picture."},
      {dir.File("big.jpg"), "The photo is larger than 20 MB."},
      {test::WriteBytes(dir, "wide.jpg", WideJpeg()), "The photo is larger than 8192 pixels on a side."},
      {test::WriteBytes(dir, "huge.png", HugePng()), "The photo has more than 32 megapixels."},
      {test::WriteBytes(dir, "cut.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10}), "The picture cannot be read"},
  };
  for (const Case& c : cases) {
    const auto r = LoadPhotoFile(c.file);
    ASSERT_FALSE(r) << c.file;
    EXPECT_EQ(r.Error().rfind(c.message, 0), 0u) << c.file << ": " << r.Error();
  }
}

TEST(PhotoSource, ABigPhotoBecomesAPlayCopyOfTheSamePicture) {
  test::TempDir dir;
  struct Case {
    int w, h, playW, playH;
  };
  // Reduced by the decoder and then averaged to the play size (4000 × 3000, 5000 × 2500), kept.
  for (const Case c : {Case{4000, 3000, 2048, 1536}, Case{5000, 2500, 2048, 1024}, Case{1200, 900, 1200, 900}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const auto r = LoadPhotoFile(test::WritePhoto(dir, "p.jpg", c.w, c.h));
    ASSERT_TRUE(r) << r.Error();
    EXPECT_EQ(r->Width(), c.playW);
    EXPECT_EQ(r->Height(), c.playH);
    // The gradients survive: red grows to the right, green downwards.
    EXPECT_LT(r->GetPixel(4, c.playH / 2).r, 10);
    EXPECT_GT(r->GetPixel(c.playW - 4, c.playH / 2).r, 245);
    EXPECT_NEAR(r->GetPixel(c.playW / 2, c.playH * 3 / 4).g, 191, 8);
  }
}

// A photo's pixels come back from its file while it still gives the play copy's size, else from the
// saved picture, else nothing (the texture then draws transparent, logged).
TEST(PhotoSource, PixelsComeBackFromTheFileElseTheSavedPicture) {
  test::TempDir dir;
  const std::string path = test::WritePhoto(dir, "p.jpg", 64, 48);
  const std::vector<Rgba8> fromFile = LoadPhotoFile(path)->Pixels();
  const std::vector<uint8_t> saved = *EncodeJpeg(Texture(64, 48, {0, 0, 250, 255}), 90);
  const std::vector<Rgba8> fromSave = DecodeImage(saved)->Pixels();
  ASSERT_NE(fromFile, fromSave);

  EXPECT_EQ(PhotoPixelSource(path, saved, 64, 48)(), fromFile);
  EXPECT_EQ(PhotoPixelSource({}, saved, 64, 48)(), fromSave);  // a resumed game: its saved picture
  test::WritePhoto(dir, "p.jpg", 80, 48);                      // changed since: not this puzzle's
  EXPECT_EQ(PhotoPixelSource(path, saved, 64, 48)(), fromSave);
  std::filesystem::remove(path);
  EXPECT_EQ(PhotoPixelSource(path, saved, 64, 48)(), fromSave);
  LogCapture log;
  EXPECT_TRUE(PhotoPixelSource(path, {}, 64, 48)().empty());
  EXPECT_TRUE(log.ContainsAny("cannot be read again"));
}

}  // namespace
}  // namespace jig
