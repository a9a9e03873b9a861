/*
 * Checks the image codec in three ways: round trips through its own encoders, decoding of files
 * made directly with libpng and TurboJPEG, and refusal of damaged or oversized input. TestPicture
 * supplies pixels whose values can be worked out from their position, so the tests can check
 * single corners as well as whole pictures. Files that the codec's encoders cannot supply come
 * from LibpngEncode, from tjCompress2, from the seed files or from PngHeader. The memory test
 * reads process-wide figures from Linux's /proc, so its order of reset, measure, decode and
 * measure again matters.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <turbojpeg.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/image_codec.h"
#include "support/temp_dir.h"

namespace jig {
namespace {

// A picture with distinct corners and a smooth middle, so row order and channel order both show.
Texture TestPicture(int width, int height) {
  Texture texture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Red grows from left to right and green from top to bottom, each from 0 to 255: in a
      // picture 37 wide, x = 36 gives 36 * 255 / 36 = 255. The max keeps a side of one pixel from
      // dividing by zero. Alpha varies too, so losing it would show in an exact comparison.
      texture.SetPixel(
          x, y,
          {static_cast<uint8_t>(x * 255 / std::max(1, width - 1)),
           static_cast<uint8_t>(y * 255 / std::max(1, height - 1)), 128, static_cast<uint8_t>(255 - (x + y) % 256)});
    }
  }
  return texture;
}

// The mean absolute difference per colour channel, on the 0 to 255 scale. Alpha is left out
// because JPEG does not store it. Both pictures must have the same size and at least one pixel, as
// the loop runs over the count of `a` and the sum is divided by it.
double MeanColourError(const Texture& a, const Texture& b) {
  double sum = 0;
  for (size_t i = 0; i < a.Pixels().size(); ++i) {
    const Rgba8 p = a.Pixels()[i], q = b.Pixels()[i];
    sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
  }
  return sum / (3.0 * a.Pixels().size());
}

// Writes `pixels` (laid out as `format` says) as a PNG with libpng itself, to feed the decoder
// colour types our own encoder never produces.
std::vector<uint8_t> LibpngEncode(int width, int height, png_uint_32 format, const void* pixels,
                                  const void* colormap = nullptr, int colormapEntries = 0) {
  png_image image;
  // libpng's simplified API expects the unused fields, its internal pointer among them, to be
  // zero.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = format;
  image.colormap_entries = colormapEntries;
  png_alloc_size_t size = 0;
  // With no buffer, the first call only reports the size needed; the second one writes. The zero
  // before `pixels` keeps 16-bit samples at 16 bits, and the zero after it means rows are packed
  // without gaps.
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colormap));
  std::vector<uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, colormap));
  // The second call stores the number of bytes really written, so the vector is cut to that.
  out.resize(size);
  return out;
}

TEST(IoImageCodec, PngRoundTripIsExactAndKeepsRowOrder) {
  // The sides are different and odd, so swapped dimensions or assumed row padding would show.
  const Texture picture = TestPicture(37, 21);
  const auto png = EncodePng(picture);
  ASSERT_TRUE(png.Ok()) << png.Error();
  const auto back = DecodeImage(*png);
  ASSERT_TRUE(back.Ok()) << back.Error();
  ASSERT_EQ(back->Width(), 37);
  ASSERT_EQ(back->Height(), 21);
  EXPECT_EQ(back->Pixels(), picture.Pixels());
  EXPECT_EQ(back->GetPixel(0, 20).g, 255);  // the bottom row stays at the bottom
}

TEST(IoImageCodec, JpegRoundTripIsCloseAndOpaque) {
  const Texture picture = TestPicture(64, 48);
  const auto jpeg = EncodeJpeg(picture, 75);
  ASSERT_TRUE(jpeg.Ok()) << jpeg.Error();
  ASSERT_GE(jpeg->size(), 3u);
  // FF D8 is the marker that starts a JPEG.
  EXPECT_EQ((*jpeg)[0], 0xFF);
  EXPECT_EQ((*jpeg)[1], 0xD8);
  const auto back = DecodeImage(*jpeg);
  ASSERT_TRUE(back.Ok()) << back.Error();
  ASSERT_EQ(back->Width(), 64);
  ASSERT_EQ(back->Height(), 48);
  EXPECT_LT(MeanColourError(picture, *back), 4.0);
  // The source alpha varies from pixel to pixel, so 255 throughout shows that the decoder fills it
  // in.
  for (const Rgba8& p : back->Pixels()) ASSERT_EQ(p.a, 255);
  // Top-left is dark red-free, bottom-right bright red and green.
  EXPECT_LT(back->GetPixel(0, 0).r, 30);
  EXPECT_GT(back->GetPixel(63, 47).r, 220);
  EXPECT_GT(back->GetPixel(63, 47).g, 220);
}

TEST(IoImageCodec, JpegQualityChangesSize) {
  const Texture picture = TestPicture(128, 128);
  const auto low = EncodeJpeg(picture, 10), high = EncodeJpeg(picture, 95);
  ASSERT_TRUE(low.Ok() && high.Ok());
  EXPECT_LT(low->size(), high->size());
}

TEST(IoImageCodec, DecodesGreyJpegToRgba) {
  std::vector<uint8_t> grey(16 * 8);
  // Each row of 16 pixels runs 0, 16, ... 240, so the pixel at x = 15 checked below is about 240.
  for (size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<uint8_t>(i % 16 * 16);
  tjhandle tj = tjInitCompress();
  // A null pointer lets TurboJPEG allocate the output itself. That buffer must go back through
  // tjFree, so the bytes are copied into a vector first.
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  ASSERT_EQ(tjCompress2(tj, grey.data(), 16, 16, 8, TJPF_GRAY, &jpeg, &size, TJSAMP_GRAY, 90, 0), 0);
  const std::vector<uint8_t> bytes(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(tj);
  const auto back = DecodeImage(bytes);
  ASSERT_TRUE(back.Ok()) << back.Error();
  const Rgba8 p = back->GetPixel(15, 3);
  EXPECT_EQ(p.r, p.g);
  EXPECT_EQ(p.g, p.b);
  EXPECT_NEAR(p.r, 240, 6);
  EXPECT_EQ(p.a, 255);
}

TEST(IoImageCodec, DecodesCmykJpegToRgb) {
  // Stored the way JPEG keeps CMYK (inverted): (0, 0, 255, 255) is pure blue, (255, 255, 255, 128)
  // a mid grey.
  std::vector<uint8_t> cmyk;
  for (int i = 0; i < 8 * 8; ++i) {
    // The left four columns are blue and the right four grey. The pixels checked later, at x = 1
    // and x = 6, stay clear of the border between them. Each inverted ink is scaled by the
    // inverted black: 255 * 128 / 255 = 128 for the grey.
    const bool blue = i % 8 < 4;
    for (uint8_t v : blue ? std::array<uint8_t, 4>{0, 0, 255, 255} : std::array<uint8_t, 4>{255, 255, 255, 128}) {
      cmyk.push_back(v);
    }
  }
  tjhandle tj = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  // 4:4:4 keeps colour at full resolution, so the blue and grey halves do not share colour samples
  // across their border.
  ASSERT_EQ(tjCompress2(tj, cmyk.data(), 8, 0, 8, TJPF_CMYK, &jpeg, &size, TJSAMP_444, 95, 0), 0);
  const std::vector<uint8_t> bytes(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(tj);
  const auto back = DecodeImage(bytes);
  ASSERT_TRUE(back.Ok()) << back.Error();
  const Rgba8 blue = back->GetPixel(1, 1), grey = back->GetPixel(6, 6);
  EXPECT_LT(blue.r, 12);
  EXPECT_LT(blue.g, 12);
  EXPECT_GT(blue.b, 243);
  EXPECT_NEAR(grey.r, 128, 10);
  EXPECT_NEAR(grey.g, 128, 10);
  EXPECT_EQ(blue.a, 255);
}

TEST(IoImageCodec, DecodesEveryPngColourTypeToRgba8) {
  // 2 x 1 pictures: a dark and a light pixel in each layout.
  const uint8_t grey[] = {0, 255};
  // The first pixel is fully transparent yet must keep its grey of 10: colour is not multiplied by
  // alpha.
  const uint8_t greyAlpha[] = {10, 0, 250, 255};
  const uint8_t rgb[] = {255, 0, 0, 0, 0, 255};
  const uint8_t palette[] = {0, 255, 0, 0, 0, 255};  // entries: green, blue
  // The indices are in reverse order, so the first pixel is blue, entry 1, and a decoder ignoring
  // the indices would fail.
  const uint8_t paletteIndex[] = {1, 0};
  // This layout holds linear light, where values in between would depend on the gamma conversion.
  // Black and white come out the same either way.
  const uint16_t grey16[] = {0, 65535};

  struct Case {
    const char* name;
    std::vector<uint8_t> png;
    Rgba8 first, second;
  };
  const Case cases[] = {
      {"grey", LibpngEncode(2, 1, PNG_FORMAT_GRAY, grey), {0, 0, 0, 255}, {255, 255, 255, 255}},
      {"grey+alpha", LibpngEncode(2, 1, PNG_FORMAT_GA, greyAlpha), {10, 10, 10, 0}, {250, 250, 250, 255}},
      {"rgb", LibpngEncode(2, 1, PNG_FORMAT_RGB, rgb), {255, 0, 0, 255}, {0, 0, 255, 255}},
      {"palette",
       LibpngEncode(2, 1, PNG_FORMAT_RGB_COLORMAP, paletteIndex, palette, 2),
       {0, 0, 255, 255},
       {0, 255, 0, 255}},
      {"16-bit grey", LibpngEncode(2, 1, PNG_FORMAT_LINEAR_Y, grey16), {0, 0, 0, 255}, {255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    const auto decoded = DecodeImage(c.png);
    ASSERT_TRUE(decoded.Ok()) << c.name << ": " << decoded.Error();
    ASSERT_EQ(decoded->Width(), 2) << c.name;
    ASSERT_EQ(decoded->Height(), 1) << c.name;
    EXPECT_EQ(decoded->GetPixel(0, 0), c.first) << c.name;
    EXPECT_EQ(decoded->GetPixel(1, 0), c.second) << c.name;
  }
}

TEST(IoImageCodec, BadBytesGiveErrorsNotPictures) {
  const Texture picture = TestPicture(40, 40);
  const std::vector<uint8_t> png = *EncodePng(picture);
  const std::vector<uint8_t> jpeg = *EncodeJpeg(picture, 75);
  // `keep` must not exceed the size of `bytes`, because the end iterator is computed without a
  // check.
  const auto cut = [](const std::vector<uint8_t>& bytes, size_t keep) {
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(keep));
  };
  std::vector<uint8_t> garbledPng = png;
  // The signature and the IHDR chunk take the first 33 bytes, so starting at 40 leaves the header
  // whole and damages what follows.
  for (size_t i = 40; i < garbledPng.size(); i += 7) garbledPng[i] ^= 0x5A;
  std::vector<uint8_t> garbledJpeg = jpeg;
  // Overwriting the second half also removes the marker that ends the JPEG.
  for (size_t i = garbledJpeg.size() / 2; i < garbledJpeg.size(); ++i) garbledJpeg[i] = 0xFF;

  // The closing IEND chunk is 12 bytes long, so dropping 14 also takes two bytes of the checksum
  // before it.
  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"jpeg signature only", {0xFF, 0xD8, 0xFF}},
      {"png signature only", cut(png, 8)},
      {"png cut in its header", cut(png, 20)},
      {"png cut in its pixels", cut(png, png.size() / 2)},
      {"png cut in its last checksum", cut(png, png.size() - 14)},
      {"png with garbled data", garbledPng},
      {"jpeg cut in its header", cut(jpeg, 100)},
      {"jpeg cut in its pixels", cut(jpeg, jpeg.size() / 2)},
      {"jpeg with garbled data", garbledJpeg},
  };
  for (const auto& [name, bytes] : cases) {
    const auto result = DecodeImage(bytes);
    EXPECT_FALSE(result.Ok()) << name;
    EXPECT_FALSE(result.Error().empty()) << name;
  }
}

TEST(IoImageCodec, RefusesPicturesBeyondTheSizeCap) {
  const Texture wide(kMaxImageDimension + 8, 1, Rgba8{1, 2, 3, 255});
  EXPECT_FALSE(EncodePng(wide).Ok());  // nor do we write what we would refuse to read

  // Encoded by the libraries directly, as a server could send them.
  std::vector<uint8_t> row((kMaxImageDimension + 8) * 3, 200);
  // The cap plus 8 is 8200, the number looked for in the error. The other side is a single pixel,
  // so the picture is refused for its length and not for its total size.
  const auto png = LibpngEncode(kMaxImageDimension + 8, 1, PNG_FORMAT_RGB, row.data());
  const auto pngResult = DecodeImage(png);
  EXPECT_FALSE(pngResult.Ok());
  EXPECT_NE(pngResult.Error().find("8200 x 1"), std::string::npos) << pngResult.Error();

  // The same check for the height, with 8 x 8200 pixels of three bytes each.
  std::vector<uint8_t> tall(8 * (kMaxImageDimension + 8) * 3, 90);
  tjhandle tj = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  ASSERT_EQ(tjCompress2(tj, tall.data(), 8, 0, kMaxImageDimension + 8, TJPF_RGB, &jpeg, &size, TJSAMP_420, 50, 0), 0);
  const std::vector<uint8_t> bytes(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(tj);
  const auto jpegResult = DecodeImage(bytes);
  EXPECT_FALSE(jpegResult.Ok());
  EXPECT_NE(jpegResult.Error().find("8 x 8200"), std::string::npos) << jpegResult.Error();
}

TEST(IoImageCodec, EncodersRefuseAnEmptyTexture) {
  EXPECT_FALSE(EncodeJpeg(Texture(), 75).Ok());
  EXPECT_FALSE(EncodePng(Texture()).Ok());
}

TEST(IoImageCodec, WritesPngFilesAndNamesTheFileItCannotWrite) {
  test::TempDir dir;
  const Texture picture = TestPicture(9, 5);
  const auto path = dir.Path() / "shot.png";
  ASSERT_TRUE(WritePngFile(picture, path).Ok());
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto back = DecodeImage(bytes);
  ASSERT_TRUE(back.Ok()) << back.Error();
  EXPECT_EQ(back->Pixels(), picture.Pixels());

  // The parent folder does not exist and WritePngFile does not create it, so the write must fail
  // and name the full path.
  const auto bad = dir.Path() / "missing-folder" / "shot.png";
  const auto failed = WritePngFile(picture, bad);
  EXPECT_FALSE(failed.Ok());
  EXPECT_NE(failed.Error().find(bad.string()), std::string::npos) << failed.Error();
}

// A seed that cannot be opened comes back as an empty vector, not an error, which is why the
// memory test first asserts that its bytes are not empty.
std::vector<uint8_t> ReadSeed(const std::string& name) {
  std::ifstream in(std::string(JIGSWAP_SOURCE_DIR) + "/fuzz/corpus/fuzz_image_decode/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Peak resident memory since the last reset, in MiB (the kernel's high-water mark, reset by clear_refs).
long PeakRssMib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The kernel gives this value in kB. strtol skips the blanks after the six characters of the
    // label and stops at the unit, so 51200 kB becomes 50. If the line is absent, the result is
    // -1.
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10) / 1024;
  }
  return -1;
}

// g++ names an AddressSanitizer build with __SANITIZE_ADDRESS__, clang 14 only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define JIGSWAP_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JIGSWAP_UNDER_ASAN 1
#endif
#endif

TEST(IoImageCodec, FilesClaimingMorePixelsThanTheirBytesCanHoldAreRefusedBeforeAllocating) {
  for (const char* name : {"overclaiming_8192x8192.png", "overclaiming_8192x8192.jpg"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> bytes = ReadSeed(name);
    ASSERT_FALSE(bytes.empty());
    // Writing 5 resets the peak to the present use; without it an earlier test's peak could hide
    // growth here. The temporary stream closes at the end of the statement, so the reset is done
    // before `before` is read.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = PeakRssMib();
    const auto result = DecodeImage(bytes);
    const long peak = PeakRssMib();
    EXPECT_FALSE(result.Ok());
    // The wording is checked too, so a failure later in decoding does not pass for the early
    // refusal.
    EXPECT_NE(result.Error().find("more than its " + std::to_string(bytes.size()) + " bytes can hold"),
              std::string::npos)
        << result.Error();
    // 8192 x 8192 RGBA would be 256 MiB; the process must not grow by anything like it.
    EXPECT_LT(peak - before, 8) << "peak " << peak << " MiB, " << before << " MiB before";
#if !defined(JIGSWAP_UNDER_ASAN)
    EXPECT_LT(peak, 60);  // the sanitizer's shadow memory alone is more than that
#endif
  }
  // Pins the size of the seed: a few hundred bytes that claim 67 million pixels.
  EXPECT_EQ(ReadSeed("overclaiming_8192x8192.png").size(), 397u);
  // The small honest files beside them still decode.
  for (const char* name : {"rgba_4x3.png", "palette_5x2.png", "baseline_16x12.jpg", "progressive_24x16.jpg"}) {
    EXPECT_TRUE(DecodeImage(ReadSeed(name)).Ok()) << name;
  }
}

// A PNG signature and an IHDR chunk of this size and format, then a few bytes of nothing.
std::vector<uint8_t> PngHeader(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType) {
  // The 13 is the length of the IHDR data: two sides of four bytes each and five single bytes.
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (uint32_t v : {width, height}) {
    // PNG numbers have their highest byte first.
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
  }
  b.insert(b.end(), {depth, colourType, 0, 0, 0});
  // Zeros stand where the IHDR checksum belongs, and the whole comes to 45 bytes. The claimed size
  // must therefore be judged before the checksum for the expected error to appear.
  b.resize(b.size() + 16, 0);
  return b;
}

TEST(IoImageCodec, PngHeadersClaimingHugeSizesAreRefusedWithoutOverflowingTheSizeCheck) {
  // Rows times row bytes of the largest headers pass 2^63; wrapped around, the product would look
  // small and let the header through to the decoder.
  const struct {
    // The first case claims nearly 2^64 pixels of 8 bytes each, about 2^67 bytes. The last two
    // have one side of 1, so their products fit in 64 bits, though 2^32 * 8 would not fit in 32.
    uint32_t width, height;
    uint8_t depth, colourType;
  } cases[] = {{0xFFFFFFFF, 0xFFFFFFFF, 16, 6}, {0x7FFFFFFF, 0x7FFFFFFF, 16, 6}, {0xFFFFFFFF, 0xFFFFFFFF, 8, 2},
               {0xFFFFFFFF, 1, 16, 6}, {1, 0xFFFFFFFF, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const std::vector<uint8_t> bytes = PngHeader(c.width, c.height, c.depth, c.colourType);
    const auto result = DecodeImage(bytes);
    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.Error().find("PNG claims " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                                  " pixels, more than its " + std::to_string(bytes.size()) + " bytes can hold"),
              std::string::npos)
        << result.Error();
  }
}

TEST(IoImageCodec, BigJpegsDecodeAtTheSmallestScaleThatCoversTheWantedSize) {
  std::vector<uint8_t> rgb(1600 * 1200 * 3);
  // The pattern only gives the encoder something to work on; the checks below look at sizes, not
  // colours.
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7 / 3);
  tjhandle tj = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  ASSERT_EQ(tjCompress2(tj, rgb.data(), 1600, 0, 1200, TJPF_RGB, &jpeg, &size, TJSAMP_420, 75, 0), 0);
  const std::vector<uint8_t> bytes(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(tj);

  // Scales go in eighths, and both sides must be covered. For 401 x 300, 2/8 gives a width of 400,
  // one short, so 3/8 is used: 600 x 450. For 200 x 1000 the height decides: 6/8 gives 900, so 7/8
  // is used: 1400 x 1050. Zero asks for the full size, and a wish beyond the picture does not
  // enlarge it.
  struct Case {
    Vec2i wanted, decoded;
  } cases[] = {
      {{0, 0}, {1600, 1200}},       {{400, 300}, {400, 300}},     {{401, 300}, {600, 450}}, {{200, 1000}, {1400, 1050}},
      {{1600, 1200}, {1600, 1200}}, {{4000, 4000}, {1600, 1200}}, {{100, 50}, {200, 150}},  // 1/8 is the smallest scale
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.wanted.x) + " x " + std::to_string(c.wanted.y));
    const auto decoded = DecodeImage(bytes, c.wanted);
    ASSERT_TRUE(decoded.Ok()) << decoded.Error();
    EXPECT_EQ(decoded->Width(), c.decoded.x);
    EXPECT_EQ(decoded->Height(), c.decoded.y);
    // The pixel store must match the reduced size, not the full size in the file's header.
    EXPECT_EQ(decoded->Pixels().size(), static_cast<size_t>(c.decoded.x) * c.decoded.y);
  }
}

}  // namespace
}  // namespace jig
