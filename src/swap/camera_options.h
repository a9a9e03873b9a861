// CameraOptions: the pointer image of the level scene. It shows the released hand when created and
// swaps to the pressed hand while the pointer is down, back again when it comes up. The images,
// their hot spot (pixels from the top-left corner) and the pointer mode are set by the scene.
#pragma once
#include "engine/core/component.h"
#include "engine/input/cursor.h"
#include "engine/render/texture.h"

namespace jig {

class CameraOptions final : public Component {
  JIG_COMPONENT(CameraOptions)

 public:
  TexturePtr pressedCursorState;
  TexturePtr releasedCursorState;
  Vec2 hotSpot;
  CursorMode mode = CursorMode::Auto;

  void OnCreate() override;
  void OnUpdate() override;
  void Describe(Inspector& in) override;
};

}  // namespace jig
