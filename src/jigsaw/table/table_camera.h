// TableCamera: the jigsaw table's view, on the main camera (orthographic), for the classic jigsaw and
// the own-photo mode alike. While a puzzle is in play the wheel (and a pinch, which arrives as wheel
// steps) zooms about the pointer (the table point under it stays put), a drag that starts on empty
// table pans, and Fit() frames a rectangle of the table in the part of the window no strip covers.
//   auto* view = camera->AddComponent<TableCamera>();  view->movePieces = move;  view->Fit(center, extent);
#pragma once
#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "jigsaw/table/free_table.h"

namespace jig {

class Camera;
class MovePieces;

class TableCamera final : public Component {
  JIG_COMPONENT(TableCamera)

 public:
  float minOrthographicSize = 1.5f;  // closest zoom: about three pieces across the screen's height
  float maxOrthographicSize = 80;
  float zoomPerStep = 1.15f;
  // Zoom and pan only while it plays; no pan while it holds a piece, but a drag on empty table pans
  // while one is lifted, to reach where it goes.
  Ref<MovePieces> movePieces;
  bool panning = false;
  // Whether a loose piece lies under a screen point (a press there picks it rather than pans).
  std::function<bool(Vec2)> pieceUnder;
  // The interface strips over the window's top and bottom now (unset: none); Fit keeps clear of them.
  std::function<ScreenStrips()> strips;
  // Runs when the window changes size, so the scene can bring everything back into view.
  std::function<void()> onScreenResized;
  // The view a new puzzle starts from (set by the scene; ShowHome returns to it).
  Vec3 homePosition{};
  float homeOrthographicSize = 6;

  void OnUpdate() override;
  void Describe(Inspector& in) override;

  // Shows the whole rectangle (centre, full width × height) with a small margin, centred in the part
  // of the window the strips leave free.
  void Fit(Vec2 center, Vec2 extent);
  void Fit(Vec2 center, Vec2 extent, ScreenStrips covered);
  ScreenStrips Strips() const { return strips ? strips() : ScreenStrips{}; }
  // The width / height of the window between the strips.
  float FreeAspect() const;
  // Zooms by factor (> 1: closer) keeping the table point under `screen` where it is on screen.
  void ZoomAbout(Vec2 screen, float factor);
  void ShowHome();

 private:
  Camera* Cam() const;
  Vec2 lastPointer{};
  Vec2i lastScreen{};
};

}  // namespace jig
