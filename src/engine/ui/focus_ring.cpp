#include "engine/ui/focus_ring.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"

namespace jig {
namespace {

constexpr Color kDark{0.05f, 0.06f, 0.12f, 1};
constexpr Color kLight{1, 1, 1, 1};

// One straight band of the ring: a plain rectangle between two corners given from the frame's
// anchors (0..1 of the frame) and offsets from them in reference pixels.
void AddBand(World& world, SceneObject& frame, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax,
             Color color) {
  SceneObject* band = CreateUiObject(world, "Band", &frame);
  UiRect* rect = band->GetComponent<UiRect>();
  rect->anchorMin = anchorMin;
  rect->anchorMax = anchorMax;
  rect->SetOffsetMin(offsetMin);
  rect->SetOffsetMax(offsetMax);
  Image* image = band->AddComponent<Image>();
  image->color = color;
  image->raycastTarget = false;
}

// A closed rectangle of bands from `from` to `to` reference pixels outside the frame's edge
// (negative: inside).
void AddLoop(World& world, SceneObject& frame, float from, float to, Color color) {
  AddBand(world, frame, {0, 0}, {1, 0}, {-to, -to}, {to, -from}, color);  // bottom
  AddBand(world, frame, {0, 1}, {1, 1}, {-to, from}, {to, to}, color);    // top
  AddBand(world, frame, {0, 0}, {0, 1}, {-to, -from}, {-from, from}, color);  // left
  AddBand(world, frame, {1, 0}, {1, 1}, {from, -from}, {to, from}, color);    // right
}

}  // namespace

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
  const Vec2 upperRight = m.ToCanvas({screen.xMax(), screen.y});
  UiRect* rect = f->GetComponent<UiRect>();
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->SetOffsetMin(lowerLeft - Vec2{kMargin, kMargin});
  rect->SetOffsetMax(upperRight + Vec2{kMargin, kMargin});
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
  AddLoop(world, *frame, 0, FocusRing::kOuterBand, kDark);
  AddLoop(world, *frame, -FocusRing::kInnerBand, 0, kLight);
  frame->SetActive(false);
  FocusRing* ring = root->AddComponent<FocusRing>();
  ring->frame = frame;
  return ring;
}

}  // namespace jig
