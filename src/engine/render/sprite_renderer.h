// SpriteRenderer: draws a sprite at its object's transform, at its sorting order, tinted by `color`
// and through its material (null = the default). The drawing size is the sprite's bounds unless a
// size is set (SetSize), in which case the sprite is stretched to it and Size() reads it back.
// maskInteraction decides whether sprite masks cut it (see SpriteMask for which masks act on it).
//   auto* r = object->AddComponent<SpriteRenderer>();  r->sprite = picture;  r->sortingOrder = 3;
#pragma once
#include <array>

#include "engine/render/material.h"
#include "engine/render/renderer_base.h"
#include "engine/render/sprite.h"

namespace jig {

class SpriteRenderer final : public Renderer {
  JIG_COMPONENT(SpriteRenderer)

 public:
  SpritePtr sprite;
  Color color = Color::White();
  MaterialPtr material;  // null: Material::Fallback()
  bool hasSize = false;  // false: the sprite's bounds are the drawing size
  Vec2 size;             // the drawing size when hasSize
  bool flipX = false;
  bool flipY = false;

  // The drawing size in local units (before the transform's scale).
  Vec2 Size() const;
  void SetSize(Vec2 value) {
    size = value;
    hasSize = true;
  }
  const Material& EffectiveMaterial() const { return material ? *material : Material::Fallback(); }
  // The quad in world space (without the material's offset), lower-left first, counter-clockwise.
  std::array<Vec3, 4> WorldCorners() const;

  Aabb Bounds() const override;
  bool HasSomethingToDraw() const override { return sprite != nullptr; }
  void AppendCommands(DrawListWriter& out, StencilTest stencil) const override;
  void Describe(Inspector& in) override;
};

}  // namespace jig
