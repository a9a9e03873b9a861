/*
 * Works out how large a reference pixel is on the current screen and supplies the metrics that
 * convert between canvas and screen points. ScaleFactorFor holds the calculation, and ScaleFactor
 * and Metrics feed it the world's screen size. Enabling registers the canvas with UiSystem and
 * disabling removes it.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_focus.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace jig {

const char* EnumName(CanvasScaleMode mode) {
  return mode == CanvasScaleMode::ConstantPixelSize ? "ConstantPixelSize" : "ScaleWithScreenSize";
}

const char* EnumName(ScreenMatchMode mode) {
  switch (mode) {
    case ScreenMatchMode::Expand:
      return "Expand";
    case ScreenMatchMode::Shrink:
      return "Shrink";
    case ScreenMatchMode::MatchWidthOrHeight:
      return "MatchWidthOrHeight";
  }
  return "Expand";
}

void Canvas::Describe(Inspector& in) {
  in.Field("scaleMode", scaleMode);
  in.Field("screenMatchMode", screenMatchMode);
  in.Field("referenceResolution", referenceResolution);
  in.Field("matchWidthOrHeight", matchWidthOrHeight);
  in.Field("scaleFactor", scaleFactor);
  in.Field("referencePixelsPerUnit", referencePixelsPerUnit);
  in.Field("sortingOrder", sortingOrder);
  in.ReadOnly("screenScale", ScaleFactor());
}

void Canvas::OnEnable() {
  UiSystem::Of(GetWorld()).Register(this);
  UiEventSystem::Of(GetWorld());  // a canvas on screen takes taps
  UiFocus::Of(GetWorld());        // and keys
}
void Canvas::OnDisable() { UiSystem::Of(GetWorld()).Unregister(this); }

// For a 1920 x 1080 screen and a 1080 x 1920 reference the ratios are 1.78 and 0.5625: Expand
// takes 0.5625, Shrink 1.78. A reference side of zero or less skips the ratios, which avoids
// dividing by zero, and leaves `scaleFactor` in use.
float Canvas::ScaleFactorFor(Vec2i screen) const {
  float s = scaleFactor;
  if (scaleMode == CanvasScaleMode::ScaleWithScreenSize && referenceResolution.x > 0 && referenceResolution.y > 0) {
    const float wr = static_cast<float>(screen.x) / referenceResolution.x;
    const float hr = static_cast<float>(screen.y) / referenceResolution.y;
    switch (screenMatchMode) {
      case ScreenMatchMode::Expand:
        s = std::min(wr, hr);
        break;
      case ScreenMatchMode::Shrink:
        s = std::max(wr, hr);
        break;
      case ScreenMatchMode::MatchWidthOrHeight: {
        // Blend in log space so that doubling the width and halving the height cancel out.
        const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        // With ratios 2 and 0.5 and m = 0.5, the logarithms 1 and -1 average to 0, giving a scale
        // of 1. A zero ratio has no finite logarithm, so it yields 0 and takes the fallback below.
        s = (wr > 0 && hr > 0) ? std::exp2(Lerp(std::log2(wr), std::log2(hr), m)) : 0;
        break;
      }
    }
  }
  // The result must be positive and finite because Metrics and ToCanvas divide by it.
  return std::isfinite(s) && s > 0 ? s : 1.0f;
}

float Canvas::ScaleFactor() const { return ScaleFactorFor(GetWorld().ScreenSize()); }

// The screen size is read once, so scale and size agree: 1920 x 1080 at 0.5625 gives a canvas
// about 3413 x 1920.
CanvasMetrics Canvas::Metrics() const {
  CanvasMetrics m;
  m.screen = GetWorld().ScreenSize();
  m.scale = ScaleFactorFor(m.screen);
  m.size = {m.screen.x / m.scale, m.screen.y / m.scale};
  m.referencePixelsPerUnit = referencePixelsPerUnit > 0 ? referencePixelsPerUnit : 100;
  return m;
}

SceneObject* CreateCanvas(World& world, std::string name, int sortingOrder) {
  SceneObject* object = world.CreateObject(std::move(name));
  UiRect* rect = object->AddComponent<UiRect>();
  rect->SetStretch();
  object->AddComponent<Canvas>()->sortingOrder = sortingOrder;
  return object;
}

}  // namespace jig
