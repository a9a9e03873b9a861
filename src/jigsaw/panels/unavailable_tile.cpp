#include "jigsaw/panels/unavailable_tile.h"

#include <cmath>
#include <cstdlib>

namespace jig {
namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 180;
constexpr Rgba8 kCard{226, 222, 216, 255};
constexpr Rgba8 kInk{150, 144, 138, 255};
constexpr Rgba8 kCross{214, 92, 92, 255};

// The landscape glyph: a frame, a sun and a hill, in the upper middle of the card.
bool InGlyph(int x, int y) {
  const int left = 24, right = 96, top = 48, bottom = 102;
  const bool inside = x >= left && x <= right && y >= top && y <= bottom;
  if (!inside) return false;
  const bool frame = x < left + 5 || x > right - 5 || y < top + 5 || y > bottom - 5;
  const bool sun = (x - 76) * (x - 76) + (y - 64) * (y - 64) <= 49;
  const bool hill = y > bottom - 5 - (32 - std::abs(x - 50));
  return frame || sun || hill;
}

bool OnCross(int x, int y) {
  // The stroke from the glyph's top left to its bottom right, 7 px wide.
  const float along = static_cast<float>(x - 18) * 60.0f - static_cast<float>(y - 42) * 84.0f;
  return x >= 18 && x <= 102 && y >= 42 && y <= 108 && std::abs(along) / std::hypot(60.0f, 84.0f) <= 3.5f;
}

}  // namespace

TexturePtr UnavailableTileTexture() {
  auto texture = std::make_shared<Texture>(kWidth, kHeight, kCard);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (OnCross(x, y)) {
        texture->SetPixel(x, y, kCross);
      } else if (InGlyph(x, y)) {
        texture->SetPixel(x, y, kInk);
      }
    }
  }
  texture->name = "PictureUnavailable";
  return texture;
}

}  // namespace jig
