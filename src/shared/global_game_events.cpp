/*
 * Defines the single shared instance of each event that listeners subscribe to.
 */
#include "shared/global_game_events.h"

namespace jig {

Event<> GlobalGameEvents::OnPuzzleCompleted;
Event<> GlobalGameEvents::OnGridIntersect;
Event<Component*> GlobalGameEvents::FrameBtnTouched;

}  // namespace jig
