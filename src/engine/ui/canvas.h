// Canvas: the root of an interface hierarchy. Its rectangle is the whole screen measured in
// reference pixels: the reference resolution (1080 x 1920, portrait) is scaled to World::ScreenSize()
// by ScaleFactor(). The default, Expand, fits the whole reference area on screen (a 540 x 960 window
// is exactly 0.5; a wider screen shows extra room at the sides). Canvases draw after the world in
// ascending sortingOrder; inside a canvas, later siblings and deeper children are on top.
#pragma once
#include <string>

#include "engine/core/math.h"
#include "engine/ui/ui_component.h"

namespace jig {

class World;
class SceneObject;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// How a screen of another shape than the reference is matched (ScaleWithScreenSize only).
enum class ScreenMatchMode {
  Expand,             // the smaller ratio: the whole reference area stays visible
  Shrink,             // the larger ratio: the reference area covers the screen
  MatchWidthOrHeight  // between the width ratio (0) and the height ratio (1), by matchWidthOrHeight
};
const char* EnumName(CanvasScaleMode mode);
const char* EnumName(ScreenMatchMode mode);

// How one canvas maps onto the screen. Canvas space: reference pixels, origin at the lower-left
// corner of the screen, y up. Screen space: pixels, origin at the top-left corner, y down.
struct CanvasMetrics {
  float scale = 1;           // screen pixels per reference pixel
  Vec2 size{1080, 1920};     // the canvas rectangle in reference pixels (the screen / scale)
  Vec2i screen{1080, 1920};  // screen pixels
  float referencePixelsPerUnit = 100;

  Vec2 ToScreen(Vec2 canvas) const { return {canvas.x * scale, screen.y - canvas.y * scale}; }
  Vec2 ToCanvas(Vec2 screenPoint) const { return {screenPoint.x / scale, (screen.y - screenPoint.y) / scale}; }
};

class Canvas final : public UiComponent {
  JIG_COMPONENT(Canvas)

 public:
  Canvas() = default;
  UiKind Kind() const override { return UiKind::Canvas; }
  void Describe(Inspector& in) override;
  void OnEnable() override;
  void OnDisable() override;

  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;
  float scaleFactor = 1;               // ConstantPixelSize only
  float referencePixelsPerUnit = 100;  // sprites of this many pixels per unit show at 1:1
  int sortingOrder = 0;

  // Screen pixels per reference pixel for a screen of the given size.
  float ScaleFactorFor(Vec2i screen) const;
  float ScaleFactor() const;
  CanvasMetrics Metrics() const;
};

// A root object with a Canvas and a UiRect that fills it.
SceneObject* CreateCanvas(World& world, std::string name, int sortingOrder = 0);

}  // namespace jig
