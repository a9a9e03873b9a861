/*
 * Crops by copying whole runs of pixels, row by row, from the middle of the source into a new
 * texture, so no pixel is resampled.
 */
#include "jigsaw/table/picture_crop.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace jig {

TexturePtr CenterCrop(const TexturePtr& picture, float aspect) {
  // Input that cannot be cropped comes back as it is, null included.
  if (!picture || aspect <= 0 || picture->Width() <= 0 || picture->Height() <= 0) return picture;
  const int w = picture->Width(), h = picture->Height();
  int cropW = w, cropH = h;
  // Only the side that is too long is cut: 400 x 300 at aspect 2/3 keeps its height and becomes
  // 200 wide, starting at x = 100.
  if (static_cast<float>(w) > static_cast<float>(h) * aspect) {
    // The lower limit keeps one pixel where a very flat picture would round to none.
    cropW = std::clamp(static_cast<int>(std::lround(static_cast<float>(h) * aspect)), 1, w);
  } else {
    cropH = std::clamp(static_cast<int>(std::lround(static_cast<float>(w) / aspect)), 1, h);
  }
  if (cropW == w && cropH == h) return picture;
  // An odd remainder leaves its extra pixel on the far side: 5 cut to 2 starts at 1.
  const int x0 = (w - cropW) / 2, y0 = (h - cropH) / 2;
  const std::vector<Rgba8>& source = picture->Pixels();
  std::vector<Rgba8> pixels(static_cast<size_t>(cropW) * static_cast<size_t>(cropH));
  for (int y = 0; y < cropH; ++y) {
    const auto from = source.begin() + static_cast<std::ptrdiff_t>(y0 + y) * w + x0;
    std::copy(from, from + cropW, pixels.begin() + static_cast<std::ptrdiff_t>(y) * cropW);
  }
  auto crop = std::make_shared<Texture>(cropW, cropH, std::move(pixels));
  crop->name = picture->name;
  crop->filter = picture->filter;
  crop->mipmaps = picture->mipmaps;
  crop->Apply();
  return crop;
}

}  // namespace jig
