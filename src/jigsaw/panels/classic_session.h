// ClassicSession: what the classic jigsaw keeps for the whole run of the program rather than for one
// visit of its scene: leaving by HOME and coming back must not ask for mobile data again, restart the
// every-other-puzzle advert count, lock again a help the player watched an advert for, or empty the
// pack list the player loaded (nor download its picture list and pictures again).
//   ClassicSession& session = ClassicSession::Of(world);  session.wifiAccepted = true;
#pragma once
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/core/world_service.h"
#include "engine/render/texture.h"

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

  // The pack list as loaded: how many packs were shown, from which picture list ("" built in), the
  // list's addresses and the pictures that came (an empty entry did not).
  struct LoadedPacks {
    std::string source;
    int packsShown = 0;
    bool linksLoaded = false;
    std::vector<std::string> links;
    int totalPictures = 0;
    std::vector<TexturePtr> pictures;
  };
  LoadedPacks packs;
};

}  // namespace jig
