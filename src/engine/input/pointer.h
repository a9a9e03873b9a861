// Pointer: the finger or mouse as the game sees it, one state per frame: PressedThisFrame(), Held(),
// ReleasedThisFrame(), Position(), Delta(), in screen pixels (origin top-left, y down). The SDL pump
// (mouse, first touch) and the headless driver QueueEvent(); queued events apply together at the start
// of the next frame, so a down and an up queued together are a press and a release of one frame.
// SetBlocked(true) (a full-screen advert) hides press, hold and release from the game; Raw* still see.
#pragma once
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/core/world_service.h"

namespace jig {

enum class PointerEventType { Down, Move, Up };
const char* EnumName(PointerEventType type);

struct PointerEvent {
  PointerEventType type = PointerEventType::Move;
  Vec2 screenPos{};
};

class Pointer final : public WorldService {
 public:
  explicit Pointer(World& world) : WorldService(world) {}
  static Pointer& Of(World& world) { return world.Service<Pointer>(); }
  int Order() const override { return -1000; }  // before everything that reads it
  void EarlyUpdate() override;

  void QueueEvent(PointerEvent event);
  size_t QueuedCount() const { return queue.size(); }

  // The pointer went down during this frame.
  bool PressedThisFrame() const { return pressed; }
  // The pointer is down in this frame: down at its end, or pressed during it (a press frame is
  // always a hold frame, even when the release came in the same frame).
  bool Held() const { return held; }
  bool ReleasedThisFrame() const { return released; }
  // Where the pointer is (its last event), screen pixels.
  Vec2 Position() const { return position; }
  // False until the first pointer event: a software cursor has nowhere to be drawn before.
  bool HasPosition() const { return seen; }
  // How far it moved during this frame.
  Vec2 Delta() const { return delta; }
  // Where the press of this frame happened (the position of its Down event).
  Vec2 PressPosition() const { return pressPosition; }
  // The events of this frame in order, as the game sees them (none while blocked).
  const std::vector<PointerEvent>& EventsThisFrame() const { return events; }

  // A blocked pointer reports nothing to the game; a press in progress is dropped without a
  // release, and the game sees the pointer again from its next press after unblocking.
  void SetBlocked(bool blocked);
  bool IsBlocked() const { return blocked; }

  // The device as it is, blocked or not (for what is drawn over the game, like an advert's button).
  bool RawHeld() const { return rawDown; }
  bool RawPressedThisFrame() const { return rawPressed; }
  bool RawReleasedThisFrame() const { return rawReleased; }
  const std::vector<PointerEvent>& RawEventsThisFrame() const { return rawEvents; }

 private:
  std::vector<PointerEvent> queue;
  std::vector<PointerEvent> events;
  std::vector<PointerEvent> rawEvents;
  bool pressed = false, held = false, released = false;
  bool rawPressed = false, rawReleased = false;
  bool rawDown = false;   // the device is down
  bool gameDown = false;  // the game saw the press that is still going on
  bool blocked = false;
  bool seen = false;  // any event arrived yet: before that there is no position to show
  Vec2 position{}, delta{}, pressPosition{};
};

}  // namespace jig
