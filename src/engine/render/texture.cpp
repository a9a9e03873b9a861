/*
 * Fills a new texture with one colour or with given pixels, cut or zero-padded to w * h.
 */
#include "engine/render/texture.h"

namespace jig {

Texture::Texture(int w, int h, Rgba8 fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

Texture::Texture(int w, int h, std::vector<Rgba8> px) : width(w), height(h), pixels(std::move(px)) {
  pixels.resize(static_cast<size_t>(w) * h);
}

}  // namespace jig
