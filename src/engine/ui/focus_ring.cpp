/*
 * Places a frame around a screen rectangle by converting it to canvas space and resizing a child
 * object. The FocusRing component stays on the canvas root while the child is switched on and off,
 * so `target` can name the focus with no ring drawn.
 */
#include "engine/ui/focus_ring.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/mark_frame.h"
#include "engine/ui/ui_rect.h"

namespace jig {

// All measures grow with the size: at 200 the stroke is 12 wide, the rim 2.8 and the outset 6.
MarkStyle FocusRing::DefaultLook(float size) {
  MarkStyle s;
  s.stroke = MarkStroke::Solid;
  s.width = size * 0.06f;
  s.rim = size * 0.014f;
  s.outset = size * 0.03f;
  return s;
}

void FocusRing::Describe(Inspector& in) {
  in.Field("target", target);
  in.Field("frame", frame);
  in.ReadOnly("showing", Showing());
}

void FocusRing::Show(SceneObject& what, const Rect& screen) {
  target = &what;
  SceneObject* f = frame.Get();
  if (!f) return;
  const Canvas* canvas = Object().GetComponent<Canvas>();
  const CanvasMetrics m = canvas ? canvas->Metrics() : CanvasMetrics{};
  // Screen y grows downwards, canvas y upwards: the screen rectangle's top-left is the canvas's upper-left.
  const Vec2 lowerLeft = m.ToCanvas({screen.x, screen.yMax()});
  // At scale 0.5 on a 960-high screen, a rectangle at (100, 200) sized 80 x 40 spans (200, 1440)
  // to (360, 1520) here.
  const Vec2 upperRight = m.ToCanvas({screen.xMax(), screen.y});
  UiRect* rect = f->GetComponent<UiRect>();
  // Both anchors sit at the canvas origin, so the offsets below are plain canvas coordinates.
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->SetOffsetMin(lowerLeft - Vec2{kMargin, kMargin});
  rect->SetOffsetMax(upperRight + Vec2{kMargin, kMargin});
  const float side = std::min(upperRight.x - lowerLeft.x, upperRight.y - lowerLeft.y);
  // A shorter side of 80 is raised to 160, giving a default stroke of 9.6; one of 1080 is cut to
  // 220.
  const float size = std::clamp(side, kLookSizeMin, kLookSizeMax);
  if (MarkFrame* mark = f->GetComponent<MarkFrame>()) mark->style = look ? look(size) : DefaultLook(size);
  f->SetActive(true);
}

void FocusRing::MarkedElsewhere(SceneObject& what) {
  target = &what;
  if (SceneObject* f = frame.Get()) f->SetActive(false);
}

void FocusRing::Hide() {
  target = nullptr;
  if (SceneObject* f = frame.Get()) f->SetActive(false);
}

bool FocusRing::Showing() const {
  const SceneObject* f = frame.Get();
  return f && f->ActiveSelf();
}

FocusRing* CreateFocusRing(World& world) {
  SceneObject* root = CreateCanvas(world, "FocusRing", FocusRing::kSortingOrder);
  // The ring never stands between the player and what it frames.
  CanvasGroup* group = root->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  group->interactable = false;
  SceneObject* frame = CreateUiObject(world, "Frame", root);
  frame->AddComponent<MarkFrame>();
  frame->SetActive(false);
  // Show looks for the Canvas on the ring's own object, so the component belongs on the root, not
  // on the frame.
  FocusRing* ring = root->AddComponent<FocusRing>();
  ring->frame = frame;
  return ring;
}

}  // namespace jig
