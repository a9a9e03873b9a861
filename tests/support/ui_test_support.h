// Fixtures for the interface and pointer tests: a World with a canvas on a chosen screen, helpers that
// make interface objects in one line, and scripted pointer gestures that step frames like the driver
// (tap = down, one frame, up, one frame). Coordinates are screen pixels, origin top-left.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/run/engine_context.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "support/test_fonts.h"

namespace jig::test {

constexpr float kUiFrame = 1.0f / 60.0f;

class UiWorld : public ::testing::Test {
 protected:
  explicit UiWorld(Vec2i screen = {1080, 1920}) : world(WorldOptions{.seed = 3, .screenSize = screen}) {
    EngineContext::Of(world).fonts = &SharedTestFonts();
    canvasObject = CreateCanvas(world, "Canvas");
  }

  // A fixed-size object anchored at `anchor` of its parent (the canvas when null).
  SceneObject* Box(const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, SceneObject* parent = nullptr) {
    SceneObject* o = CreateUiObject(world, name, parent ? parent : canvasObject);
    o->GetComponent<UiRect>()->SetFixed(anchor, position, size);
    return o;
  }
  // A box with an Image and a Button that counts its taps into `clicks`.
  Button* CountingButton(const std::string& name, Vec2 position, Vec2 size, int* clicks,
                         SceneObject* parent = nullptr) {
    SceneObject* o = Box(name, {0.5f, 0.5f}, position, size, parent);
    o->AddComponent<Image>();
    Button* b = o->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(kUiFrame);
  }
  Pointer& Ptr() { return Pointer::Of(world); }
  void Queue(PointerEventType type, Vec2 at) { Ptr().QueueEvent({type, at}); }
  void Tap(Vec2 at) {
    Queue(PointerEventType::Down, at);
    Step();
    Queue(PointerEventType::Up, at);
    Step();
  }
  // Down at `from`, `steps` moves (one per frame) to `to`, then up there.
  void DragTo(Vec2 from, Vec2 to, int steps, bool release = true) {
    Queue(PointerEventType::Down, from);
    Step();
    for (int i = 1; i <= steps; ++i) {
      Queue(PointerEventType::Move, Lerp(from, to, static_cast<float>(i) / steps));
      Step();
    }
    if (release) {
      Queue(PointerEventType::Up, to);
      Step();
    }
  }

  World world;
  SceneObject* canvasObject = nullptr;
};

}  // namespace jig::test
