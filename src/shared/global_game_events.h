// GlobalGameEvents: the swap puzzle's shared callbacks, static so that pieces, the group manager,
// the level controller and the frames shop can meet without references to each other.
// Listeners add themselves with their own address as the key and remove themselves when destroyed.
// Events name only engine types: a listener casts the component it is handed to what it expects.
#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace jig {

struct GlobalGameEvents {
  // The last piece of the puzzle is home (raised by the group manager).
  static Event<> OnPuzzleCompleted;
  // A dragged piece touched another collider; nobody listens in the level scene.
  static Event<> OnGridIntersect;
  // A frame button of the shop was touched: the button's FrameBtn component.
  static Event<Component*> FrameBtnTouched;
};

}  // namespace jig
