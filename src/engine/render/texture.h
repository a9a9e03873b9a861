// Texture: RGBA8 pixels kept on the CPU, uploaded by the drawing backend when they change.
// Edit pixels with SetPixel/Pixels() and call Apply() to have the backend re-upload them;
// `version` tells the backend that its copy is stale. Row 0 is the top row of the picture.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/content_version.h"

namespace jig {

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Rgba8&) const = default;
};

enum class TextureFilter { Linear, Nearest };

class Texture {
 public:
  Texture() = default;
  Texture(int width, int height, Rgba8 fill = {});
  Texture(int width, int height, std::vector<Rgba8> pixels);

  int Width() const { return width; }
  int Height() const { return height; }
  const std::vector<Rgba8>& Pixels() const { return pixels; }
  std::vector<Rgba8>& Pixels() { return pixels; }
  // (x, y) with y counted from the top row.
  Rgba8 GetPixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  void SetPixel(int x, int y, Rgba8 c) { pixels[static_cast<size_t>(y) * width + x] = c; }
  void Apply() { version = NextContentVersion(); }
  uint64_t Version() const { return version; }

  std::string name;  // asset path without extension, or a caller's name
  TextureFilter filter = TextureFilter::Linear;
  bool mipmaps = true;

  // Backend-owned upload slot; the game never touches it.
  struct GpuSlot {
    uint32_t id = 0;
    uint64_t uploadedVersion = 0;
    void* owner = nullptr;
  };
  mutable GpuSlot gpu;

 private:
  int width = 0;
  int height = 0;
  std::vector<Rgba8> pixels;
  uint64_t version = NextContentVersion();
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace jig
