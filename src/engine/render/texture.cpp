#include "engine/render/texture.h"

namespace jig {

Texture::Texture(int w, int h, Rgba8 fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

Texture::Texture(int w, int h, std::vector<Rgba8> px) : width(w), height(h), pixels(std::move(px)) {
  pixels.resize(static_cast<size_t>(w) * h);
}

void Texture::Apply() {
  if (dropped) ReadBackPixels();
  pixelSource = nullptr;
  version = NextContentVersion();
}

void Texture::DropPixels() const {
  if (!pixelSource || dropped) return;
  std::vector<Rgba8>().swap(pixels);
  dropped = true;
}

void Texture::ReadBackPixels() const {
  dropped = false;
  pixels = pixelSource();
  // A source that cannot give them back any more leaves the texture transparent, never out of bounds.
  pixels.resize(static_cast<size_t>(width) * height);
}

}  // namespace jig
