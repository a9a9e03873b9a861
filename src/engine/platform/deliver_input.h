// DeliverInput: hands one platform event to the world's input services (Pointer, Wheel, Keyboard,
// FileDrop); they apply it at the start of the next frame. PumpEvents delivers everything waiting.
#pragma once
#include "engine/platform/event_source.h"
#include "engine/platform/input_event.h"

namespace jig {

class World;

void DeliverInput(World& world, const InputEvent& event);

struct PumpResult {
  bool quit = false;      // the player closed the window
  int delivered = 0;      // events handed on (each may change what is shown)
  bool screenLost = false;  // resized or uncovered: what is on screen must be drawn again
};
PumpResult PumpEvents(EventSource& events, World& world);

}  // namespace jig
