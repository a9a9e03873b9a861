// MarkContrast: whether the marks of pieces and buttons are drawn in their high-contrast form
// (Emphasised styles). A world service, so it outlives scene loads; the game sets it from the player's
// choice, and every OutlineMark and MarkFrame follows it on the next frame.
//   MarkContrast::Of(world).SetHigh(true);
#pragma once
#include "engine/core/world.h"
#include "engine/core/world_service.h"

namespace jig {

class MarkContrast final : public WorldService {
 public:
  explicit MarkContrast(World& world) : WorldService(world) {}
  static MarkContrast& Of(World& world) { return world.Service<MarkContrast>(); }
  // False in a world that never set it.
  static bool HighIn(const World& world) {
    const MarkContrast* c = world.FindService<MarkContrast>();
    return c && c->high;
  }

  bool High() const { return high; }
  void SetHigh(bool value) { high = value; }

 private:
  bool high = false;
};

}  // namespace jig
