// InputEvent: one thing the player or the system did, in the engine's terms, as an EventSource
// reports it. Positions are drawable pixels (origin top-left, y down), already scaled from the
// window system's units. DeliverInput (deliver_input.h) hands each to the world's input services.
#pragma once
#include <string>
#include <utility>

#include "engine/core/math.h"

namespace jig {

enum class InputKind {
  PointerDown,  // the mouse's left button or the first finger
  PointerUp,
  PointerMove,
  Wheel,     // `amount` zoom steps at `position` (a wheel turn or a pinch; positive zooms in)
  KeyDown,   // `text` names the key ("Escape", "Return", "A", ...)
  Text,      // `text` is typed UTF-8
  FileDrop,  // `text` is the dropped file's path
  Resized,   // the drawable size changed
  Exposed,   // the system lost the picture (uncovered, restored): draw again
  Quit,      // the player closed the window
};

struct InputEvent {
  InputEvent() = default;
  explicit InputEvent(InputKind kind, Vec2 position = {}, float amount = 0, std::string text = {})
      : kind(kind), position(position), amount(amount), text(std::move(text)) {}

  InputKind kind = InputKind::PointerMove;
  Vec2 position{};
  float amount = 0;
  std::string text;
};

}  // namespace jig
