// UiEventSystem: turns the Pointer's events into taps and drags, each frame right after the pointer.
// A press takes the topmost interactable Button under it (later siblings and deeper children are on
// top; non-interactable buttons are passed over; any other raycast target above, like an Image, blocks);
// releasing over the same button raises onClick. Moving over kDragThreshold reference pixels hands the
// gesture to the ScrollView under the press and cancels the tap. World input still sees every press.
#pragma once
#include <optional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/core/world_service.h"
#include "engine/ui/canvas.h"

namespace jig {

class Button;
class ScrollView;
class SceneObject;

// What lies under a screen point, topmost first.
struct UiHit {
  SceneObject* object = nullptr;  // the raycast target hit (a graphic's, a button's or a scroll view's object)
  Button* button = nullptr;       // the nearest Button on it or above it, if any
  bool buttonInteractable = false;
  ScrollView* scroll = nullptr;  // the nearest enabled ScrollView on it or above it, if any
  const Canvas* canvas = nullptr;
  CanvasMetrics metrics;
};

class UiEventSystem final : public WorldService {
 public:
  static constexpr float kDragThreshold = 20;  // reference pixels

  explicit UiEventSystem(World& world);
  static UiEventSystem& Of(World& world) { return world.Service<UiEventSystem>(); }
  int Order() const override { return -900; }  // right after Pointer
  void EarlyUpdate() override;
  void OnSceneUnload() override { Cancel(); }

  // Every raycast target under the screen point, topmost first.
  std::vector<UiHit> RaycastAll(Vec2 screenPoint) const;
  // The button a press at this point would take; null when none (or when something blocks it).
  Button* ButtonAt(Vec2 screenPoint) const;
  // Whether the pointer is over any raycast target of the interface.
  bool IsPointerOverUi() const;
  bool IsPointerOverUi(Vec2 screenPoint) const;

  Button* PressedButton() const;
  ScrollView* DraggedScrollView() const;
  // Drops the gesture in progress without a tap (scene loads, a blocked pointer).
  void Cancel();

 private:
  void OnDown(Vec2 screen);
  void OnMove(Vec2 screen);
  void OnUp(Vec2 screen);

  bool pressing = false;
  bool dragging = false;
  Ref<Button> pressedButton;
  Ref<ScrollView> pressedScroll;
  Vec2 pressScreen{};
  CanvasMetrics pressMetrics;  // of the canvas the press landed on
};

}  // namespace jig
