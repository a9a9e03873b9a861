#include "engine/input/pointer.h"

namespace jig {

const char* EnumName(PointerEventType type) {
  switch (type) {
    case PointerEventType::Down:
      return "Down";
    case PointerEventType::Move:
      return "Move";
    case PointerEventType::Up:
      return "Up";
  }
  return "Move";
}

void Pointer::QueueEvent(PointerEvent event) { queue.push_back(event); }

void Pointer::EarlyUpdate() {
  pressed = released = rawPressed = rawReleased = false;
  events.clear();
  rawEvents.clear();
  const Vec2 start = position;
  std::vector<PointerEvent> pending;
  pending.swap(queue);
  for (PointerEvent e : pending) {
    // A second down without an up (a lost release) or an up without a down is only a move.
    if (e.type == PointerEventType::Down && rawDown) e.type = PointerEventType::Move;
    if (e.type == PointerEventType::Up && !rawDown) e.type = PointerEventType::Move;
    position = e.screenPos;
    seen = true;
    rawEvents.push_back(e);
    switch (e.type) {
      case PointerEventType::Down:
        rawDown = true;
        rawPressed = true;
        if (!blocked) {
          gameDown = true;
          pressed = true;
          pressPosition = e.screenPos;
        }
        break;
      case PointerEventType::Up:
        rawDown = false;
        rawReleased = true;
        if (!blocked && gameDown) released = true;
        if (!blocked && !gameDown) e.type = PointerEventType::Move;  // its press was never seen
        gameDown = false;
        break;
      case PointerEventType::Move:
        break;
    }
    if (!blocked) events.push_back(e);
  }
  held = !blocked && (gameDown || pressed);
  delta = blocked ? Vec2{} : position - start;
}

void Pointer::SetBlocked(bool value) {
  if (blocked == value) return;
  blocked = value;
  if (blocked) {
    // What this frame has reported so far is withdrawn, and the press in progress is forgotten.
    gameDown = false;
    pressed = held = released = false;
    delta = {};
    events.clear();
  }
}

}  // namespace jig
