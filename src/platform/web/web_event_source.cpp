/*
 * Turns DOM callbacks into InputEvents, queued until the main loop polls them. The plain C
 * callbacks find the object through activeSource and hand over to its On... methods, which convert
 * CSS coordinates to drawable pixels and keep the state of the mouse button, the pointer finger
 * and the pinch. A callback's return value tells the browser whether to suppress its own default
 * action.
 */
#include "platform/web/web_event_source.h"

#include <emscripten/html5.h>

#include <cmath>
#include <cstring>
#include <utility>

#include "engine/input/browser_key_name.h"
#include "engine/input/keyboard.h"
#include "platform/web/web_screen.h"

namespace jig {
namespace {

// The callbacks use this without a null check, so it must be set before they are registered and
// cleared only after they are removed.
WebEventSource* activeSource = nullptr;

const char* const kDocument = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
const char* const kWindow = EMSCRIPTEN_EVENT_TARGET_WINDOW;

// A wheel notch is 100 CSS pixels in Chromium and Firefox's pixel mode, 3 lines in line mode.
constexpr double kPixelsPerStep = 100;
constexpr double kLinesPerStep = 3;
// A pinch as the desktop's: the change of finger spread relative to the screen's diagonal, × 20.
constexpr double kPinchStepsPerDiagonal = 20;

// Only the main button acts as the pointer; others are left to the browser.
EM_BOOL MouseDown(int, const EmscriptenMouseEvent* e, void*) {
  if (e->button != 0) return EM_FALSE;
  activeSource->OnPointer(InputKind::PointerDown, e->clientX, e->clientY);
  return EM_TRUE;
}
EM_BOOL MouseUp(int, const EmscriptenMouseEvent* e, void*) {
  if (e->button != 0) return EM_FALSE;
  activeSource->OnPointer(InputKind::PointerUp, e->clientX, e->clientY);
  return EM_FALSE;
}
EM_BOOL MouseMove(int, const EmscriptenMouseEvent* e, void*) {
  activeSource->OnPointer(InputKind::PointerMove, e->clientX, e->clientY);
  return EM_FALSE;
}
EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void*) {
  activeSource->OnTouches(type, e);
  return EM_TRUE;  // no emulated mouse events, no page scroll or zoom
}
EM_BOOL WheelTurned(int, const EmscriptenWheelEvent* e, void*) {
  activeSource->OnWheel(e->mouse.clientX, e->mouse.clientY, e->deltaY, e->deltaMode);
  return EM_TRUE;  // the page itself never scrolls
}
EM_BOOL KeyDown(int, const EmscriptenKeyboardEvent* e, void*) { return activeSource->OnKey(e); }
EM_BOOL Resized(int, const EmscriptenUiEvent*, void*) {
  activeSource->OnResize();
  return EM_FALSE;
}
EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  activeSource->OnVisibility(e->hidden != 0);
  return EM_FALSE;
}
EM_BOOL Blurred(int, const EmscriptenFocusEvent*, void*) {
  activeSource->OnBlur();
  return EM_FALSE;
}

// Passing a null callback removes the handler, so the same list serves for both setting up and
// taking down.
void Register(bool on) {
  const char* canvas = WebScreen::kCanvas;
  emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, on ? MouseDown : nullptr);
  // Up and move on the document: a drag that leaves the canvas still ends.
  emscripten_set_mouseup_callback(kDocument, nullptr, EM_TRUE, on ? MouseUp : nullptr);
  emscripten_set_mousemove_callback(kDocument, nullptr, EM_TRUE, on ? MouseMove : nullptr);
  emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, on ? Touch : nullptr);
  emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, on ? Touch : nullptr);
  emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, on ? Touch : nullptr);
  emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, on ? Touch : nullptr);
  emscripten_set_wheel_callback(canvas, nullptr, EM_TRUE, on ? WheelTurned : nullptr);
  emscripten_set_keydown_callback(kWindow, nullptr, EM_TRUE, on ? KeyDown : nullptr);
  emscripten_set_resize_callback(kWindow, nullptr, EM_TRUE, on ? Resized : nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, on ? VisibilityChanged : nullptr);
  emscripten_set_blur_callback(kWindow, nullptr, EM_TRUE, on ? Blurred : nullptr);
}


}  // namespace


WebEventSource::WebEventSource(WebScreen& s, std::function<void()> hidden) : screen(s), onHidden(std::move(hidden)) {
  activeSource = this;
  Register(true);
}

WebEventSource::~WebEventSource() {
  Register(false);
  if (activeSource == this) activeSource = nullptr;
}

WebEventSource* WebEventSource::Active() { return activeSource; }

// Events leave in the order they were pushed.
std::optional<InputEvent> WebEventSource::Poll() {
  if (queue.empty()) return std::nullopt;
  InputEvent e = std::move(queue.front());
  queue.pop_front();
  return e;
}

Vec2 WebEventSource::ToDrawable(double cssX, double cssY) const {
  // The canvas fills the page from its top-left corner, so client coordinates are canvas ones.
  const Vec2i drawable = screen.DrawableSize(), css = screen.WindowSize();
  // On a page 540 CSS pixels wide with a drawable of 1080, x = 100 becomes 200.
  return {static_cast<float>(cssX * drawable.x / css.x), static_cast<float>(cssY * drawable.y / css.y)};
}

void WebEventSource::OnPointer(InputKind kind, double cssX, double cssY) {
  // Releases are heard on the whole document, so one may belong to a press outside the canvas, or
  // to one that OnBlur has already ended; both are dropped.
  if (kind == InputKind::PointerUp && !mouseDown) return;
  if (kind == InputKind::PointerDown) mouseDown = true;
  if (kind == InputKind::PointerUp) mouseDown = false;
  lastPointer = ToDrawable(cssX, cssY);
  Push(InputEvent{kind, lastPointer});
}

// Handles one touch event in two passes: the first gathers the fingers still down, for the pinch,
// and the second turns the changes of the one pointer finger into pointer events.
void WebEventSource::OnTouches(int type, const void* data) {
  const auto& e = *static_cast<const EmscriptenTouchEvent*>(data);
  const bool ending = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
  // Fingers still on the glass after this event.
  const EmscriptenTouchPoint* held[2] = {};
  int heldCount = 0;
  for (int i = 0; i < e.numTouches; ++i) {
    const EmscriptenTouchPoint& t = e.touches[i];
    // The list still holds the fingers being lifted, marked as changed, so they are left out of
    // the count.
    if (ending && t.isChanged) continue;
    if (heldCount < 2) held[heldCount] = &t;
    // Counting goes on past the two stored, so that three fingers are not taken for a pinch.
    ++heldCount;
  }
  for (int i = 0; i < e.numTouches; ++i) {
    const EmscriptenTouchPoint& t = e.touches[i];
    if (!t.isChanged) continue;
    // The first finger down becomes the pointer and others are ignored until it lifts. A finger
    // already resting on the glass does not take over then; only a new touch start does.
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && activeTouch == -1) activeTouch = t.identifier;
    if (t.identifier != activeTouch) continue;
    lastPointer = ToDrawable(t.clientX, t.clientY);
    const InputKind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART ? InputKind::PointerDown
                           : ending                            ? InputKind::PointerUp
                                                               : InputKind::PointerMove;
    if (ending) activeTouch = -1;
    Push(InputEvent{kind, lastPointer});
  }
  if (heldCount != 2) {
    // Forgetting the distance makes the next pinch begin from a fresh measurement instead of
    // jumping.
    pinchDistance = 0;
    return;
  }
  const double dx = held[1]->clientX - held[0]->clientX, dy = held[1]->clientY - held[0]->clientY;
  const double distance = std::hypot(dx, dy);
  // The first event with two fingers only records their distance. Afterwards, on a page of 600 x
  // 800 (diagonal 1000), a spread from 200 to 250 gives 50 / 1000 * 20 = 1 step, and fingers
  // drawing together give a negative one.
  if (pinchDistance > 0 && type == EMSCRIPTEN_EVENT_TOUCHMOVE && distance != pinchDistance) {
    const Vec2i css = screen.WindowSize();
    const double steps = (distance - pinchDistance) / std::hypot(css.x, css.y) * kPinchStepsPerDiagonal;
    const Vec2 centre = ToDrawable((held[0]->clientX + held[1]->clientX) / 2, (held[0]->clientY + held[1]->clientY) / 2);
    Push(InputEvent{InputKind::Wheel, centre, static_cast<float>(steps)});
  }
  pinchDistance = distance;
}

void WebEventSource::OnWheel(double cssX, double cssY, double deltaY, unsigned long deltaMode) {
  if (deltaY == 0) return;
  // A delta of 100 pixels, 3 lines or 1 page each make one step, which the sign change below turns
  // into -1.
  const double steps = deltaMode == DOM_DELTA_LINE ? deltaY / kLinesPerStep
                       : deltaMode == DOM_DELTA_PAGE ? deltaY
                                                     : deltaY / kPixelsPerStep;
  // The browser's positive delta scrolls down, which zooms out.
  Push(InputEvent{InputKind::Wheel, ToDrawable(cssX, cssY), static_cast<float>(-steps)});
}

bool WebEventSource::OnKey(const void* data) {
  const auto& e = *static_cast<const EmscriptenKeyboardEvent*>(data);
  if (e.metaKey || e.altKey) return false;  // the browser's and the system's own shortcuts
  const std::string key = e.key;
  const std::string name = KeyNameOfBrowserKey(key);
  // A key without a name here is left to the browser and queues nothing.
  if (name.empty()) return false;
  Push(InputEvent{InputKind::KeyDown, {}, 0, Keyboard::Chord(name, e.ctrlKey != 0, e.shiftKey != 0)});
  // One press can queue both the key and its text, in that order. With Ctrl held it is a command,
  // so no text follows.
  if (!e.ctrlKey && IsTypedCharacter(key)) Push(InputEvent{InputKind::Text, {}, 0, key});
  // Keep Tab, Space, the arrows and Backspace from moving the page; leave Ctrl+R, F5 and the like alone.
  const bool browserKey = (e.ctrlKey && name != "Z" && name != "Y") || (name.size() >= 2 && name[0] == 'F');
  // Ctrl+Z and Ctrl+Y are kept for the game; other Ctrl chords go on to the browser as well as
  // into the queue. The length test tells "F5" from the letter "F", which stays with the game.
  return !browserKey;
}

void WebEventSource::OnResize() {
  // Queues an event only when the screen reports true from Resize.
  if (screen.Resize()) Push(InputEvent{InputKind::Resized});
}

void WebEventSource::OnVisibility(bool hidden) {
  if (hidden) {
    // The callback comes first, so the flush does not wait for the release that OnBlur queues.
    if (onHidden) onHidden();
    OnBlur();
    return;
  }
  OnResize();  // the phone may have turned while the page was away
  // Pushed after any Resized, so the game learns the new size before it is told to draw again.
  Push(InputEvent{InputKind::Exposed});
}

void WebEventSource::OnBlur() {
  // A button held while the page loses focus would never come up.
  if (mouseDown || activeTouch != -1) Push(InputEvent{InputKind::PointerUp, lastPointer});
  // With the state cleared, the real release, should it still come, is ignored and the pointer
  // does not go up twice.
  mouseDown = false;
  activeTouch = -1;
  pinchDistance = 0;
}

}  // namespace jig
