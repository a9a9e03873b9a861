// Texture: RGBA8 pixels kept on the CPU, uploaded by the drawing backend when they change.
// Edit pixels with SetPixel/Pixels() and call Apply() to have the backend re-upload them;
// `version` tells the backend that its copy is stale. Row 0 is the top row of the picture.
// A texture given a pixel source (a decode of where its pixels came from) may have its CPU copy let go
// once the backend holds all it draws: a large picture is then not held twice. Every reader still
// gets the pixels; the first one after they were let go reads them back from the source.
#pragma once
#include <cstdint>
#include <functional>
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
  const std::vector<Rgba8>& Pixels() const {
    if (dropped) ReadBackPixels();
    return pixels;
  }
  std::vector<Rgba8>& Pixels() {
    if (dropped) ReadBackPixels();
    return pixels;
  }
  // (x, y) with y counted from the top row.
  Rgba8 GetPixel(int x, int y) const { return Pixels()[static_cast<size_t>(y) * width + x]; }
  void SetPixel(int x, int y, Rgba8 c) { Pixels()[static_cast<size_t>(y) * width + x] = c; }
  // New pixels: the backend re-uploads them, and a pixel source no longer describes them.
  void Apply();

  // `source` gives this texture's current pixels again, width x height of them (set it after the last
  // Apply(), while the pixels are what it gives).
  void SetPixelSource(std::function<std::vector<Rgba8>()> source) { pixelSource = std::move(source); }
  bool HasPixelSource() const { return static_cast<bool>(pixelSource); }
  // Frees the CPU copy when there is a source to read it back from; otherwise keeps it.
  void DropPixels() const;
  bool PixelsDropped() const { return dropped; }
  // Whether the pixels cover width x height, without reading back dropped ones.
  bool PixelsComplete() const { return dropped || pixels.size() >= static_cast<size_t>(width) * height; }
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
  void ReadBackPixels() const;

  // Mutable so a reader of a const texture can have dropped pixels read back.
  mutable std::vector<Rgba8> pixels;
  mutable bool dropped = false;
  std::function<std::vector<Rgba8>()> pixelSource;
  uint64_t version = NextContentVersion();
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace jig
