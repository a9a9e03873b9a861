// FocusRing: the keyboard focus drawn over everything else, on a canvas of its own: a MarkFrame
// around the focused rectangle (light ink on a dark rim, so it reads by its shape on any background
// and without colour; thicker while marks are in high contrast). It catches no taps. `target` names
// what has the focus (the driver's dump shows it), framed by the ring or marked by its source.
//   FocusRing* ring = CreateFocusRing(world);  ring->Show(button, screenRect);  ring->Hide();
#pragma once
#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/mark_style.h"

namespace jig {

class World;
class SceneObject;

class FocusRing final : public Component {
  JIG_COMPONENT(FocusRing)

 public:
  static constexpr int kSortingOrder = 30000;  // above every screen's canvases and pop-ups
  static constexpr float kMargin = 4;          // reference pixels between the target and the ring
  // The look's size: the target's shorter side within these bounds (a small icon still gets a ring
  // that stands out, a whole-screen target no thicker one than a large button).
  static constexpr float kLookSizeMin = 160;
  static constexpr float kLookSizeMax = 220;

  void Describe(Inspector& in) override;
  // Frames `screen` (screen pixels, origin top-left) and names `what` as the target.
  void Show(SceneObject& what, const Rect& screen);
  // Names `what` as the target while its source draws the focus on it: the ring itself stays hidden.
  void MarkedElsewhere(SceneObject& what);
  void Hide();
  // Whether the ring itself is drawn.
  bool Showing() const;

  // The ring's look for a target of a given size (reference pixels); unset: DefaultLook.
  std::function<MarkStyle(float size)> look;
  static MarkStyle DefaultLook(float size);

  Ref<SceneObject> target;
  Ref<SceneObject> frame;  // the child whose rectangle is the target's, grown by kMargin
};

FocusRing* CreateFocusRing(World& world);

}  // namespace jig
