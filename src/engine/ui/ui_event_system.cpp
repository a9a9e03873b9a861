/*
 * Finds what lies under a screen point and runs one press gesture at a time. A hit test walks the
 * interface in drawing order, collects the raycast targets and reverses them; the button rule then
 * reads that list from the top. A press stores its button, scroll view and canvas metrics. Moves
 * either turn it into a drag, which drops the button, or refresh the pressed look, and the release
 * clears the state before it ends the drag or clicks.
 */
#include "engine/ui/ui_event_system.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/input/pointer.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_layout.h"

namespace jig {

namespace {

class HitCollector final : public UiVisitor {
 public:
  explicit HitCollector(Vec2 screen) : screen(screen) {}

  bool BeginCanvas(const Canvas&, const CanvasMetrics& m) override {
    metrics = m;
    // Canvases can differ in scale, so the point is converted again for each one.
    point = m.ToCanvas(screen);
    return true;
  }

  bool Visit(const UiNode& node) override {
    if (!node.blocksRaycasts) return false;  // the whole group lets taps through
    bool target = node.button || node.scroll;
    for (int i = 0; i < node.graphicCount && !target; ++i)
      target = node.graphics[static_cast<size_t>(i)]->raycastTarget;
    // A miss still returns true: children may stick out of their parent's rectangle and be hit on
    // their own.
    if (!target || (node.clipped && !node.clip.Contains(point))) return true;
    // Testing in the object's local space keeps the hit exact for rotated objects, where a
    // bounding box would catch too much. An object scaled to zero has no inverse and cannot be
    // hit.
    const std::optional<UiMatrix> inv = node.toCanvas.Inverse();
    if (!inv || !node.rect.Contains(inv->Apply(point))) return true;
    UiHit hit;
    hit.object = node.object;
    hit.canvas = node.canvas;
    hit.metrics = metrics;
    // The nearest button and scroll view win, starting with the node itself, so a tap on a label
    // inside a button counts for the button. The group state is read at the button's own node, not
    // at the node that was hit.
    for (const UiNode* n = &node; n; n = n->parent) {
      if (!hit.button && n->button) {
        hit.button = n->button;
        hit.buttonInteractable = n->button->interactable && n->interactable;
      }
      if (!hit.scroll && n->scroll) hit.scroll = n->scroll;
    }
    hits.push_back(hit);
    return true;
  }

  std::vector<UiHit> hits;

 private:
  Vec2 screen;
  Vec2 point;
  CanvasMetrics metrics;
};

// The press rule: the first interactable button from the top; non-interactable buttons are passed
// over, anything else that catches taps stops the search.
Button* ChooseButton(const std::vector<UiHit>& hits) {
  for (const UiHit& hit : hits) {
    if (!hit.button) return nullptr;
    if (hit.buttonInteractable) return hit.button;
  }
  return nullptr;
}

}  // namespace

UiEventSystem::UiEventSystem(World& world) : WorldService(world) { world.Service<Pointer>(); }

std::vector<UiHit> UiEventSystem::RaycastAll(Vec2 screenPoint) const {
  HitCollector collector(screenPoint);
  WalkUi(world, collector);
  std::reverse(collector.hits.begin(), collector.hits.end());
  // A member of a local is not moved implicitly on return, so std::move saves copying the vector.
  return std::move(collector.hits);
}

Button* UiEventSystem::ButtonAt(Vec2 screenPoint) const { return ChooseButton(RaycastAll(screenPoint)); }

bool UiEventSystem::IsPointerOverUi(Vec2 screenPoint) const { return !RaycastAll(screenPoint).empty(); }

bool UiEventSystem::IsPointerOverUi() const {
  const Pointer* pointer = world.FindService<Pointer>();
  return pointer && IsPointerOverUi(pointer->Position());
}

Button* UiEventSystem::PressedButton() const { return pressedButton.Get(); }
ScrollView* UiEventSystem::DraggedScrollView() const { return dragging ? pressedScroll.Get() : nullptr; }

void UiEventSystem::Cancel() {
  if (Button* b = pressedButton.Get()) b->SetPressed(false);
  if (ScrollView* s = pressedScroll.Get(); s && dragging) s->EndDrag();
  pressedButton = nullptr;
  pressedScroll = nullptr;
  pressing = false;
  dragging = false;
}

void UiEventSystem::EarlyUpdate() {
  Pointer& pointer = world.Service<Pointer>();
  if (pointer.IsBlocked()) {
    // Events that arrive while the pointer is blocked are not replayed later; a gesture under way
    // ends without a click.
    if (pressing) Cancel();
    return;
  }
  for (const PointerEvent& e : pointer.EventsThisFrame()) {
    switch (e.type) {
      case PointerEventType::Down:
        OnDown(e.screenPos);
        break;
      case PointerEventType::Move:
        OnMove(e.screenPos);
        break;
      case PointerEventType::Up:
        OnUp(e.screenPos);
        break;
    }
  }
}

void UiEventSystem::OnDown(Vec2 screen) {
  // A second press without a release in between drops the first gesture, so its button does not
  // stay pressed.
  if (pressing) Cancel();
  const std::vector<UiHit> hits = RaycastAll(screen);
  if (hits.empty()) return;
  pressing = true;
  dragging = false;
  pressScreen = screen;
  // Kept for the whole gesture, so drag positions stay in this canvas's space even when the
  // pointer leaves it.
  pressMetrics = hits.front().metrics;
  // The scroll view comes from the topmost hit only, while the button may come from a lower one if
  // non-interactable buttons lie above it.
  pressedScroll = hits.front().scroll;
  pressedButton = ChooseButton(hits);
  if (Button* b = pressedButton.Get()) b->SetPressed(true);
}

void UiEventSystem::OnMove(Vec2 screen) {
  if (!pressing) return;
  ScrollView* scroll = pressedScroll.Get();
  if (dragging) {
    if (scroll) scroll->Drag(pressMetrics.ToCanvas(screen));
    return;
  }
  // Screen distance divided by the scale gives reference pixels: at scale 0.5, 12 screen pixels
  // count as 24 and start a drag; at scale 2, 30 count as 15 and do not.
  const float moved = (screen - pressScreen).Length() / pressMetrics.scale;
  if (moved > kDragThreshold && scroll && scroll->IsActiveAndEnabled() && scroll->content) {
    // The gesture becomes a scroll: the tap is off.
    if (Button* b = pressedButton.Get()) b->SetPressed(false);
    pressedButton = nullptr;
    dragging = true;
    // The drag begins at the press point, not here, so the distance covered before the threshold
    // is passed on too.
    scroll->BeginDrag(pressMetrics.ToCanvas(pressScreen));
    scroll->Drag(pressMetrics.ToCanvas(screen));
    return;
  }
  // Sliding off the button takes the pressed look away; sliding back brings it back.
  if (Button* b = pressedButton.Get()) b->SetPressed(ButtonAt(screen) == b);
}

void UiEventSystem::OnUp(Vec2 screen) {
  if (!pressing) return;
  Button* b = pressedButton.Get();
  ScrollView* scroll = pressedScroll.Get();
  const bool wasDragging = dragging;
  // The state is cleared before EndDrag or Click runs, so code called from there finds no gesture
  // in progress and may start or cancel one freely.
  pressedButton = nullptr;
  pressedScroll = nullptr;
  pressing = false;
  dragging = false;
  if (wasDragging) {
    if (scroll) scroll->EndDrag();
    return;
  }
  if (!b) return;
  b->SetPressed(false);
  // The hit test runs again, so a button that was covered, moved or made non-interactable during
  // the press does not click.
  if (!b->Object().IsDestroyPending() && ButtonAt(screen) == b) b->Click();
}

}  // namespace jig
