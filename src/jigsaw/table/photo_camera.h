// PhotoCameraControl: the own-photo table's view, on the main camera (orthographic). The wheel zooms
// about the pointer (the table point under it stays put), a drag that starts on empty table pans, and
// Fit() frames a rectangle of the table (the board and the scatter around it) on screen.
//   auto* view = camera->AddComponent<PhotoCameraControl>();  view->Fit(center, extent);
#pragma once
#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace jig {

class Camera;
class MovePieces;

class PhotoCameraControl final : public Component {
  JIG_COMPONENT(PhotoCameraControl)

 public:
  float minOrthographicSize = 1.5f;  // closest zoom: about three pieces across the screen's height
  float maxOrthographicSize = 80;
  float zoomPerStep = 1.15f;
  Ref<MovePieces> movePieces;  // no pan while it holds a piece
  bool panning = false;
  // Whether a loose piece lies under a screen point (a press there picks it rather than pans).
  std::function<bool(Vec2)> pieceUnder;

  void OnUpdate() override;
  void Describe(Inspector& in) override;

  // Shows the whole rectangle (centre, full width × height) with a small margin.
  void Fit(Vec2 center, Vec2 extent);
  // Zooms by factor (> 1: closer) keeping the table point under `screen` where it is on screen.
  void ZoomAbout(Vec2 screen, float factor);

 private:
  Camera* Cam() const;
  Vec2 lastPointer{};
};

}  // namespace jig
