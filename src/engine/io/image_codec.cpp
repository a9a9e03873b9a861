#include "engine/io/image_codec.h"

#include "engine/io/exif_orientation.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>

namespace jig {
namespace {

static_assert(sizeof(Rgba8) == 4, "Texture pixels are handed to the codecs as packed RGBA bytes");

struct TjDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, TjDeleter>;

// Releases what libpng allocated behind the struct; the png_image itself lives on the stack and is
// not deleted.
struct PngImageFree {
  void operator()(png_image* image) const { png_image_free(image); }
};

bool IsJpeg(std::span<const uint8_t> b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

bool IsPng(std::span<const uint8_t> b) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return b.size() >= 8 && std::memcmp(b.data(), kSignature, 8) == 0;
}

std::string SizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

// Which cap a picture of this size breaks, for the error text.
std::string SizeRefusal(const char* format, int width, int height) {
  const bool sideTooLong = width > kMaxImageDimension || height > kMaxImageDimension;
  return std::string(format) + " of " + SizeText(width, height) + " is outside the allowed size (" +
         (sideTooLong ? "more than " + std::to_string(kMaxImageDimension) + " pixels on a side"
                      : "more than " + std::to_string(kMaxImagePixels / (1024 * 1024)) + " megapixels") +
         ")";
}

bool DimensionsAllowed(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxImageDimension && height <= kMaxImageDimension &&
         static_cast<int64_t>(width) * height <= kMaxImagePixels;
}

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Deflate cannot expand its input more than 1032-fold (a 258-byte match per 2 bits, at best); a
// little over that is the most pixel data a PNG's bytes can hold.
constexpr int64_t kMaxDeflateRatio = 1040;

// The least filtered pixel data a PNG of this header must inflate to: one filter byte per row plus
// the row's bits. A header that cannot be read passes (libpng then says why).
Result<void> PngFitsItsBytes(std::span<const uint8_t> b) {
  // Signature, IHDR length and type, then width, height, bit depth, colour type.
  if (b.size() < 33 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return {};
  const int64_t width = BigEndian32(b.data() + 16), height = BigEndian32(b.data() + 20);
  const int depth = b[24], colourType = b[25];
  const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
  const int64_t rowBytes = 1 + (width * channels * depth + 7) / 8;
  // height * rowBytes can pass 2^63 on a crafted header: compare rows with the rows the bytes can hold.
  if (height == 0 || rowBytes <= static_cast<int64_t>(b.size()) * kMaxDeflateRatio / height) return {};
  return Failure{"PNG claims " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than its " +
                 std::to_string(b.size()) + " bytes can hold"};
}

// Whether a JPEG's frame is arithmetic-coded (SOF9..SOF15): such a stream can code a plain block in
// a fraction of a bit, so the bytes say nothing about the size there.
bool JpegIsArithmeticCoded(std::span<const uint8_t> b) {
  size_t i = 2;
  while (i + 4 <= b.size()) {
    if (b[i] != 0xFF) return false;
    const uint8_t marker = b[i + 1];
    if (marker == 0xFF) {
      ++i;
      continue;
    }
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) return marker >= 0xC9;
    i += 2 + ((size_t{b[i + 2]} << 8) | b[i + 3]);
  }
  return false;
}

// The encoders read width * height pixels through a raw pointer, so a pixel count that disagrees
// with the dimensions must be refused first.
bool TextureUsable(const Texture& texture) {
  return DimensionsAllowed(texture.Width(), texture.Height()) &&
         texture.Pixels().size() == static_cast<size_t>(texture.Width()) * texture.Height();
}

const unsigned char* PixelData(const Texture& texture) {
  return reinterpret_cast<const unsigned char*>(texture.Pixels().data());
}

// The smallest TurboJPEG scale (at most 1) whose result still covers `wanted`; 1 when none is smaller.
tjscalingfactor ScaleFor(int width, int height, Vec2i wanted) {
  tjscalingfactor best{1, 1};
  if (wanted.x <= 0 || wanted.y <= 0 || (width <= wanted.x && height <= wanted.y)) return best;
  int count = 0;
  const tjscalingfactor* factors = tjGetScalingFactors(&count);
  for (int i = 0; factors && i < count; ++i) {
    const tjscalingfactor f = factors[i];
    if (f.num >= f.denom) continue;
    if (TJSCALED(width, f) < wanted.x || TJSCALED(height, f) < wanted.y) continue;
    if (f.num * best.denom < best.num * f.denom) best = f;
  }
  return best;
}

Result<Texture> DecodeJpeg(std::span<const uint8_t> bytes, Vec2i wanted) {
  TjHandle tj(tjInitDecompress());
  if (!tj) return Failure{"JPEG decoder could not start"};
  // TurboJPEG takes an unsigned long size.
  const auto size = static_cast<unsigned long>(bytes.size());
  int fullWidth = 0, fullHeight = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(tj.get(), bytes.data(), size, &fullWidth, &fullHeight, &subsampling, &colorspace) != 0) {
    return Failure{std::string("not a readable JPEG: ") + tjGetErrorStr2(tj.get())};
  }
  if (fullWidth <= 0 || fullHeight <= 0) return Failure{"not a readable JPEG: it has no picture size"};
  // Every 8 x 8 block of the first component costs at least one bit of Huffman code.
  const int64_t blocks = ((int64_t{fullWidth} + 7) / 8) * ((int64_t{fullHeight} + 7) / 8);
  if (!JpegIsArithmeticCoded(bytes) && blocks > static_cast<int64_t>(bytes.size()) * 8) {
    return Failure{"JPEG claims " + SizeText(fullWidth, fullHeight) + " pixels, more than its " +
                   std::to_string(bytes.size()) + " bytes can hold"};
  }
  const tjscalingfactor scale = ScaleFor(fullWidth, fullHeight, wanted);
  const int width = TJSCALED(fullWidth, scale), height = TJSCALED(fullHeight, scale);
  if (!DimensionsAllowed(width, height)) {
    return Failure{SizeRefusal("JPEG", fullWidth, fullHeight)};
  }
  std::vector<Rgba8> pixels(static_cast<size_t>(width) * height);
  // TurboJPEG does not turn CMYK into RGB itself; such files (from print workflows) are decoded
  // as CMYK and converted below.
  const bool cmyk = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
  // Warnings (a truncated file among them) count as failures: half a picture is not a picture.
  // LIMITSCANS stops crafted progressive files from running for minutes.
  const int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
  if (tjDecompress2(tj.get(), bytes.data(), size, reinterpret_cast<unsigned char*>(pixels.data()), width, width * 4,
                    height, cmyk ? TJPF_CMYK : TJPF_RGBA, flags) != 0) {
    return Failure{std::string("JPEG could not be decoded: ") + tjGetErrorStr2(tj.get())};
  }
  if (cmyk) {
    // JPEG stores CMYK inverted (the Adobe convention libjpeg follows): 255 means no ink.
    for (Rgba8& p : pixels) {
      const int k = p.a;
      p = {static_cast<uint8_t>((p.r * k + 127) / 255), static_cast<uint8_t>((p.g * k + 127) / 255),
           static_cast<uint8_t>((p.b * k + 127) / 255), 255};
    }
  }
  return Texture(width, height, std::move(pixels));
}

Result<Texture> DecodePng(std::span<const uint8_t> bytes) {
  if (auto fits = PngFitsItsBytes(bytes); !fits) return Failure{fits.Error()};
  // libpng's simplified interface keeps its setjmp/longjmp error handling inside libpng and
  // reports failures as a return value and a message, so nothing unwinds through our frames.
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  std::unique_ptr<png_image, PngImageFree> guard(&image);
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    return Failure{std::string("not a readable PNG: ") + image.message};
  }
  const int width = static_cast<int>(std::min<png_uint_32>(image.width, 1u << 30));
  const int height = static_cast<int>(std::min<png_uint_32>(image.height, 1u << 30));
  if (!DimensionsAllowed(width, height)) {
    return Failure{SizeRefusal("PNG", width, height)};
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<Rgba8> pixels(static_cast<size_t>(width) * height);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), width * 4, nullptr)) {
    return Failure{std::string("PNG could not be decoded: ") + image.message};
  }
  return Texture(width, height, std::move(pixels));
}

}  // namespace

Result<Texture> DecodeImage(std::span<const uint8_t> bytes, Vec2i wantedSize) {
  if (IsJpeg(bytes)) {
    // Camera photos are stored as the sensor saw them and tagged with how to turn them upright;
    // the wanted size is the upright one, so it turns with the picture.
    const ExifOrientation orientation = ReadJpegOrientation(bytes);
    const Vec2i stored = SwapsAxes(orientation) ? Vec2i{wantedSize.y, wantedSize.x} : wantedSize;
    auto decoded = DecodeJpeg(bytes, stored);
    if (!decoded) return decoded;
    return ApplyOrientation(std::move(*decoded), orientation);
  }
  if (IsPng(bytes)) return DecodePng(bytes);
  if (bytes.empty()) return Failure{"no image bytes"};
  return Failure{"bytes are neither a JPEG nor a PNG image"};
}

Result<std::vector<uint8_t>> EncodeJpeg(const Texture& texture, int quality) {
  if (!TextureUsable(texture)) {
    return Failure{"cannot encode a picture of " + SizeText(texture.Width(), texture.Height())};
  }
  TjHandle tj(tjInitCompress());
  if (!tj) return Failure{"JPEG encoder could not start"};
  unsigned char* jpeg = nullptr;
  unsigned long jpegSize = 0;
  const int result = tjCompress2(tj.get(), PixelData(texture), texture.Width(), texture.Width() * 4, texture.Height(),
                                 TJPF_RGBA, &jpeg, &jpegSize, TJSAMP_420, std::clamp(quality, 1, 100), 0);
  std::unique_ptr<unsigned char, void (*)(unsigned char*)> owned(jpeg, tjFree);
  if (result != 0) return Failure{std::string("JPEG could not be encoded: ") + tjGetErrorStr2(tj.get())};
  return std::vector<uint8_t>(jpeg, jpeg + jpegSize);
}

Result<std::vector<uint8_t>> EncodePng(const Texture& texture) {
  if (!TextureUsable(texture)) {
    return Failure{"cannot encode a picture of " + SizeText(texture.Width(), texture.Height())};
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(texture.Width());
  image.height = static_cast<png_uint_32>(texture.Height());
  image.format = PNG_FORMAT_RGBA;
  // Screenshots are taken while the game runs: speed over a few percent of size.
  image.flags = PNG_IMAGE_FLAG_FAST;
  const int stride = texture.Width() * 4;
  // One pass into a buffer of the worst-case size rather than a sizing pass plus a writing pass.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, PixelData(texture), stride, nullptr)) {
    return Failure{std::string("PNG could not be encoded: ") + image.message};
  }
  out.resize(size);
  return out;
}

Result<bool> WritePngFile(const Texture& texture, const std::filesystem::path& path) {
  // Encoding comes first, so a texture that cannot be encoded leaves an existing file untouched.
  auto png = EncodePng(texture);
  if (!png) return Failure{png.Error()};
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  // Closing flushes buffered data, and a full disk may only show up then; the stream is therefore
  // tested once more afterwards.
  if (file) file.close();
  if (!file) return Failure{"could not write " + path.string()};
  return true;
}

}  // namespace jig
