// ClassicSession: what the classic jigsaw keeps for the whole run of the program rather than for one
// visit of its scene: leaving by HOME and coming back must not ask for mobile data again, restart the
// every-other-puzzle advert count or lock again a help the player watched an advert for.
//   ClassicSession& session = ClassicSession::Of(world);  session.wifiAccepted = true;
#pragma once
#include "engine/core/world.h"
#include "engine/core/world_service.h"

namespace jig {

class ClassicSession final : public WorldService {
 public:
  explicit ClassicSession(World& world) : WorldService(world) {}
  static ClassicSession& Of(World& world) { return world.Service<ClassicSession>(); }

  bool wifiAccepted = false;  // downloads over mobile data were accepted
  int puzzlesCount = 0;       // puzzles started since the last interstitial
  // World time until which a help bought with a rewarded advert stays unlocked (0: not bought).
  float sortUnlockedUntil = 0;
  float guideUnlockedUntil = 0;
};

}  // namespace jig
