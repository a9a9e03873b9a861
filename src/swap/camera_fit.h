// CameraFit: keeps a given area of the world in view whatever the shape of the screen. Every frame
// it sets its orthographic camera's size so that at least minHalfHeight world units above and below
// the centre and minHalfWidth units to each side are visible: a taller phone or a narrow window
// shows more room above and below the puzzle instead of cutting off its frame. An optional backdrop
// renderer is stretched over the whole view, so no screen shape shows past its edge. One that follows
// the banner's slot looks half the slot's height lower while no banner fills it, so the puzzle drops
// into the middle of the room the banner leaves.
#pragma once
#include "engine/core/component.h"

namespace jig {

class SpriteRenderer;

class CameraFit final : public Component {
  JIG_COMPONENT(CameraFit)

 public:
  float minHalfHeight = 8;
  float minHalfWidth = 4.5f;
  Ref<SpriteRenderer> backdrop;
  bool followsBannerSlot = false;

  // How far up the camera looks for a banner slot of this height (reference pixels): the canvas's
  // 1920 reference pixels span the 2 x minHalfHeight units of the view.
  static float LiftFor(float slotHeight, float minHalfHeight);

  // The orthographic size that shows both extents on a screen of this aspect (width / height).
  static float SizeFor(float aspect, float minHalfHeight, float minHalfWidth);

  void OnCreate() override { Fit(); }
  void OnLateUpdate() override { Fit(); }
  void Describe(Inspector& in) override;

 private:
  void Fit();
};

}  // namespace jig
