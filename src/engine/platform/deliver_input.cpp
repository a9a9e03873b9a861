/*
 * PumpEvents drains the event source in order and passes each event through DeliverInput, which
 * queues it with the matching input service of the world. Window events queue nothing there; the
 * caller learns of them through the flags in PumpResult, which a direct call to DeliverInput does
 * not give.
 */
#include "engine/platform/deliver_input.h"

#include "engine/core/world.h"
#include "engine/input/file_drop.h"
#include "engine/input/keyboard.h"
#include "engine/input/pointer.h"
#include "engine/input/wheel.h"

namespace jig {

void DeliverInput(World& world, const InputEvent& e) {
  switch (e.kind) {
    case InputKind::PointerDown:
      Pointer::Of(world).QueueEvent({PointerEventType::Down, e.position});
      break;
    case InputKind::PointerUp:
      Pointer::Of(world).QueueEvent({PointerEventType::Up, e.position});
      break;
    case InputKind::PointerMove:
      Pointer::Of(world).QueueEvent({PointerEventType::Move, e.position});
      break;
    case InputKind::Wheel:
      Wheel::Of(world).Queue(e.amount, e.position);
      break;
    case InputKind::KeyDown:
      Keyboard::Of(world).QueueKey(e.text);
      break;
    case InputKind::Text:
      Keyboard::Of(world).QueueText(e.text);
      break;
    case InputKind::FileDrop:
      FileDrop::Of(world).Queue(e.text);
      break;
    case InputKind::Resized:
    case InputKind::Exposed:
    case InputKind::Quit:
      break;  // the loop itself answers these
  }
}

PumpResult PumpEvents(EventSource& events, World& world) {
  PumpResult result;
  // A Quit does not end the loop: events behind it are still delivered. A key, a Resized and a
  // Quit give delivered = 3 with both flags set.
  while (auto e = events.Poll()) {
    if (e->kind == InputKind::Quit) result.quit = true;
    if (e->kind == InputKind::Resized || e->kind == InputKind::Exposed) result.screenLost = true;
    DeliverInput(world, *e);
    ++result.delivered;
  }
  return result;
}

}  // namespace jig
