// EventSource: the platform's queue of input and window events.
//   while (auto e = events.Poll()) DeliverInput(world, *e);
// WaitForEvent lets a loop at rest sleep until the player does something, instead of polling.
#pragma once
#include <optional>

#include "engine/platform/input_event.h"

namespace jig {

class EventSource {
 public:
  virtual ~EventSource() = default;
  // The next waiting event; nullopt when none is waiting.
  virtual std::optional<InputEvent> Poll() = 0;
  // Sleeps until an event is waiting or `seconds` have passed (0 or less: does not sleep).
  virtual void WaitForEvent(double seconds) = 0;
};

}  // namespace jig
