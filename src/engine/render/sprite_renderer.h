// SpriteRenderer: draws a sprite at its object's transform, at its sorting order, tinted by `color`
// and through its material (null = the default). The drawing size is the sprite's bounds unless a
// size is set (SetSize), in which case the sprite is stretched to it and Size() reads it back.
// maskInteraction decides whether sprite masks cut it (see SpriteMask for which masks act on it).
// A draw rect (SetDrawRect) limits it to part of that drawing, texture coordinates cut to match, so a
// picture shown only through a small mask does not pay to cover the screen around it.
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
  // The part of the drawing that is drawn, in local units (pivot at the origin); all of it when off.
  bool hasDrawRect = false;
  Rect drawRect;

  // The drawing size in local units (before the transform's scale).
  Vec2 Size() const;
  void SetSize(Vec2 value) {
    size = value;
    hasSize = true;
  }
  void SetDrawRect(Rect local) {
    drawRect = local;
    hasDrawRect = true;
  }
  void ClearDrawRect() { hasDrawRect = false; }
  const Material& EffectiveMaterial() const { return material ? *material : Material::Fallback(); }
  // The quad drawn, in world space (without the material's offset), lower-left first, counter-clockwise;
  // cut to the draw rect when there is one.
  std::array<Vec3, 4> WorldCorners() const;

  Aabb Bounds() const override;
  Aabb DrawnBounds() const override { return OffsetBounds(Bounds(), EffectiveMaterial().offset); }
  bool HasSomethingToDraw() const override;
  SpritePtr OccludingSprite() const override { return sprite; }
  void AppendCommands(DrawListWriter& out, StencilTest stencil) const override;
  void Describe(Inspector& in) override;
};

}  // namespace jig
