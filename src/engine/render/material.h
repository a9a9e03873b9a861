// Material: how a renderer's picture is put on screen: shade mode, colour tint, blend mode, an offset
// in world units and a main texture (what a mesh renderer draws; the jigsaw puts its picture here at
// run time). Renderers hold it by MaterialPtr, so copies of a renderer share one material and a change
// to it shows on all of them. A null material draws as Material::DefaultSprite() would.
//   auto shadow = Material::Shadow();  shadow->color = Color{0, 0, 0, 0.5f};
#pragma once
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture.h"

namespace jig {

struct Material {
  std::string name = "Default";
  ShadeMode shade = ShadeMode::Textured;
  Color color = Color::White();  // multiplies the renderer's colour
  Vec2 offset;                   // world units added to every drawn corner
  BlendMode blend = BlendMode::Alpha;
  TexturePtr mainTexture;

  // Plain sprite drawing: the texture times the colours.
  static std::shared_ptr<Material> DefaultSprite();
  // A drop shadow: the sprite's shape in translucent black, a little down and to the right.
  static std::shared_ptr<Material> Shadow();
  // The material used for renderers without one; never changed.
  static const Material& Fallback();
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace jig
