// Sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale.
// Its bounds (rect size / pixelsPerUnit) give its size in world units; the pivot (0..1 of the rect,
// origin lower-left) is the point that sits at the object's position.
#pragma once
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace jig {

struct Sprite {
  TexturePtr texture;
  Rect rect;               // in texture pixels, origin lower-left of the texture
  Vec2 pivot{0.5f, 0.5f};  // normalised within rect
  float pixelsPerUnit = 100;
  std::string name;  // asset path without extension (e.g. "Frames/3"), or a given name
  // Nine-slice borders in pixels (left, bottom, right, top); zero when the sprite is not sliced.
  float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;

  Vec2 Size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
  // Local-space bounds: lower-left corner and size, with the pivot at the origin.
  Rect Bounds() const {
    const Vec2 s = Size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
  }
  bool HasBorder() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }

  // A sprite over the whole texture.
  static std::shared_ptr<Sprite> Create(TexturePtr texture, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
                                        std::string name = {});
};

using SpritePtr = std::shared_ptr<Sprite>;

inline std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, Vec2 pivot, float ppu, std::string name) {
  auto s = std::make_shared<Sprite>();
  s->rect = {0, 0, static_cast<float>(texture ? texture->Width() : 0),
             static_cast<float>(texture ? texture->Height() : 0)};
  s->texture = std::move(texture);
  s->pivot = pivot;
  s->pixelsPerUnit = ppu;
  s->name = name.empty() && s->texture ? s->texture->name : std::move(name);
  return s;
}

}  // namespace jig
