// WebEventSource: the page's input as the engine's events, from the browser's DOM events (html5.h):
// the mouse and the first finger as the pointer, a two-finger pinch and the wheel as zoom steps, keys
// under the names the desktop gives them ("Escape", "Return", "Left", "A"), typed text, the canvas's
// resizes, and the page coming back into view. Files the page hands over (dropped or picked, see
// web_files.h) arrive as FileDrop events. The browser never blocks: WaitForEvent returns at once,
// and the main loop rests by skipping animation frames instead.
#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/event_source.h"

namespace jig {

class WebScreen;

class WebEventSource final : public EventSource {
 public:
  // `onHidden` runs when the page is hidden (tab switched, phone locked): the moment to flush.
  WebEventSource(WebScreen& screen, std::function<void()> onHidden);
  ~WebEventSource() override;
  WebEventSource(const WebEventSource&) = delete;
  WebEventSource& operator=(const WebEventSource&) = delete;

  std::optional<InputEvent> Poll() override;
  void WaitForEvent(double) override {}

  // The one source the page's callbacks feed (null before the screen opens).
  static WebEventSource* Active();
  void Push(InputEvent event) { queue.push_back(std::move(event)); }
  // Input is waiting to be polled (it ends a rest).
  bool HasWaiting() const { return !queue.empty(); }

  // DOM callbacks (public for the C callbacks only).
  void OnPointer(InputKind kind, double cssX, double cssY);
  void OnTouches(int type, const void* touchEvent);
  void OnWheel(double cssX, double cssY, double deltaY, unsigned long deltaMode);
  bool OnKey(const void* keyEvent);
  void OnResize();
  void OnVisibility(bool hidden);
  void OnBlur();

 private:
  Vec2 ToDrawable(double cssX, double cssY) const;

  WebScreen& screen;
  std::function<void()> onHidden;
  std::deque<InputEvent> queue;
  bool mouseDown = false;
  Vec2 lastPointer{};
  long activeTouch = -1;     // the finger that is the pointer
  double pinchDistance = 0;  // CSS pixels between the two fingers, 0 when not pinching
};

}  // namespace jig
