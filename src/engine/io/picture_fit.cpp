/*
 * Shrinks pictures until neither side is above a limit, keeping their proportions. DecodeToFit
 * asks the decoder for a reduced picture first and leaves the rest to ScaleToFit, which averages
 * blocks of source pixels. A picture that already fits passes through at its size.
 */
#include "engine/io/picture_fit.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/io/image_codec.h"

namespace jig {

Texture ScaleToFit(const Texture& picture, int maxSide) {
  const int w = picture.Width(), h = picture.Height();
  if (w <= maxSide && h <= maxSide) return picture;
  const double f = static_cast<double>(maxSide) / std::max(w, h);
  // Rounded to the nearest pixel, but at least 1: 5000 × 1 fitted to 1000 would otherwise get a
  // height of 0.
  const int nw = std::max(1, static_cast<int>(w * f + 0.5)), nh = std::max(1, static_cast<int>(h * f + 0.5));
  // Each target pixel averages the whole source block it covers (no aliasing on a 4× shrink); the
  // column spans are worked out once, the rows summed in one pass each.
  std::vector<int> x0(nw + 1);
  // Neighbouring spans share a border, so no column is skipped or counted twice: 5 columns onto 2
  // give borders 0, 2, 5. The 64-bit product keeps x * w from overflowing.
  for (int x = 0; x <= nw; ++x) x0[x] = std::min(w, static_cast<int>(static_cast<int64_t>(x) * w / nw));
  // Four running sums per target pixel, reused for each target row. 32 bits hold a block of up to
  // 16,843,009 source pixels at 255.
  std::vector<uint32_t> sum(static_cast<size_t>(nw) * 4);
  std::vector<Rgba8> out(static_cast<size_t>(nw) * nh);
  const std::vector<Rgba8>& src = picture.Pixels();
  for (int y = 0; y < nh; ++y) {
    const int ya = static_cast<int>(static_cast<int64_t>(y) * h / nh);
    const int yb = std::max(ya + 1, static_cast<int>(static_cast<int64_t>(y + 1) * h / nh));
    std::fill(sum.begin(), sum.end(), 0u);
    for (int sy = ya; sy < yb; ++sy) {
      const Rgba8* row = src.data() + static_cast<size_t>(sy) * w;
      for (int x = 0; x < nw; ++x) {
        uint32_t r = 0, g = 0, b = 0, a = 0;
        for (int sx = x0[x]; sx < std::max(x0[x + 1], x0[x] + 1); ++sx) {
          r += row[sx].r, g += row[sx].g, b += row[sx].b, a += row[sx].a;
        }
        uint32_t* s = &sum[static_cast<size_t>(x) * 4];
        s[0] += r, s[1] += g, s[2] += b, s[3] += a;
      }
    }
    for (int x = 0; x < nw; ++x) {
      // The divisor uses the same minimum span of 1 as the summing loop; the two must stay alike.
      const uint32_t count = static_cast<uint32_t>((yb - ya) * std::max(x0[x + 1] - x0[x], 1));
      const uint32_t* s = &sum[static_cast<size_t>(x) * 4];
      out[static_cast<size_t>(y) * nw + x] = {static_cast<uint8_t>(s[0] / count), static_cast<uint8_t>(s[1] / count),
                                              static_cast<uint8_t>(s[2] / count), static_cast<uint8_t>(s[3] / count)};
    }
  }
  Texture t(nw, nh, std::move(out));
  t.name = picture.name;
  return t;
}

Result<Texture> DecodeToFit(std::span<const uint8_t> bytes, int maxSide) {
  // Reduced in the decoder where it can be: a 4000 × 3000 photo decodes straight to 2500 × 1875.
  auto decoded = DecodeImage(bytes, {maxSide * 3 / 4, maxSide * 3 / 4});
  if (!decoded) return decoded;
  // The decoder's result may still be too large: with maxSide 2048 the request is 1536 × 1536, and
  // a 2500 × 1875 result is then averaged down to 2048 × 1536.
  if (decoded->Width() <= maxSide && decoded->Height() <= maxSide) return decoded;
  return ScaleToFit(*decoded, maxSide);
}

}  // namespace jig
