// Image: draws a sprite (or a plain colour when it has none) in its object's rectangle.
// Simple stretches the sprite over the rectangle (preserveAspect fits it inside instead); Sliced draws
// it as nine pieces whose corners keep their size (the sprite's border pixels, scaled by its
// pixelsPerUnit against the canvas's referencePixelsPerUnit); Filled shows the part given by
// fillAmount, horizontally or vertically. With raycastTarget it catches taps over its rectangle.
#pragma once
#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace jig {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical };
const char* EnumName(ImageType type);
const char* EnumName(FillMethod method);

class Image final : public Graphic {
  JIG_COMPONENT(Image)

 public:
  Image() = default;
  explicit Image(SpritePtr sprite, Color color = Color::White()) : sprite(std::move(sprite)) { this->color = color; }
  void Describe(Inspector& in) override;
  void EmitQuads(const UiNode& node, UiQuadSink& sink) override;

  SpritePtr sprite;
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;             // Sliced: draw the middle piece
  float pixelsPerUnitMultiplier = 1;  // Sliced: larger values make the corners smaller
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;    // Filled: 0 fills from the left / bottom, 1 from the right / top
  float fillAmount = 1;  // Filled: 0..1
};

}  // namespace jig
