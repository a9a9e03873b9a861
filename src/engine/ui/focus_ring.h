// FocusRing: the keyboard focus drawn over everything else, on a canvas of its own: a dark outer band
// and a light inner band around the focused rectangle, so it reads by its shape on any background and
// without colour. It catches no taps. `target` names what has the focus (the driver's dump shows it),
// framed by the ring or marked by its source.
//   FocusRing* ring = CreateFocusRing(world);  ring->Show(button, screenRect);  ring->Hide();
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace jig {

class World;
class SceneObject;

class FocusRing final : public Component {
  JIG_COMPONENT(FocusRing)

 public:
  static constexpr int kSortingOrder = 30000;  // above every screen's canvases and pop-ups
  static constexpr float kMargin = 6;          // reference pixels between the target and the ring
  static constexpr float kOuterBand = 9;       // dark band, reference pixels
  static constexpr float kInnerBand = 5;       // light band inside it

  void Describe(Inspector& in) override;
  // Frames `screen` (screen pixels, origin top-left) and names `what` as the target.
  void Show(SceneObject& what, const Rect& screen);
  // Names `what` as the target while its source draws the focus on it: the ring itself stays hidden.
  void MarkedElsewhere(SceneObject& what);
  void Hide();
  // Whether the ring itself is drawn.
  bool Showing() const;

  Ref<SceneObject> target;
  Ref<SceneObject> frame;  // the child whose rectangle is the target's, grown by kMargin
};

FocusRing* CreateFocusRing(World& world);

}  // namespace jig
