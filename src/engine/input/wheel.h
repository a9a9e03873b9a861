// Wheel: the mouse wheel (and pinch, as zoom steps) as the game sees it, one total per frame. The
// SDL pump queues steps (positive: away from the player, "zoom in") with the pointer position; they
// apply together at the start of the next frame, like the Pointer's events.
//   const Wheel& w = Wheel::Of(world);  if (w.StepsThisFrame() != 0) Zoom(w.Position(), w.StepsThisFrame());
#pragma once
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/core/world_service.h"

namespace jig {

class Wheel final : public WorldService {
 public:
  explicit Wheel(World& world) : WorldService(world) {}
  static Wheel& Of(World& world) { return world.Service<Wheel>(); }
  int Order() const override { return -1000; }
  void EarlyUpdate() override {
    steps = queuedSteps;
    position = queuedPosition;
    queuedSteps = 0;
  }

  void Queue(float wheelSteps, Vec2 screenPos) {
    queuedSteps += wheelSteps;
    queuedPosition = screenPos;
  }
  float StepsThisFrame() const { return steps; }
  Vec2 Position() const { return position; }

 private:
  float steps = 0, queuedSteps = 0;
  Vec2 position{}, queuedPosition{};
};

}  // namespace jig
