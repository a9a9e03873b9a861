// LaunchRequest: how the game was asked to start, filled by the app from its command line before the
// first scene is built. Scene builders read it to start straight into play: `--jigsaw D` sets
// jigsawDifficulty, `--picture N` jigsawPicture, `--pictures URL` pictureListUrl (empty: the settings
// key "jigsaw.pictureListUrl" applies).   auto& launch = world.Service<LaunchRequest>();
#pragma once
#include <optional>
#include <string>

#include "engine/core/world.h"
#include "engine/core/world_service.h"

namespace jig {

class LaunchRequest final : public WorldService {
 public:
  explicit LaunchRequest(World& world) : WorldService(world) {}
  static LaunchRequest& Of(World& world) { return world.Service<LaunchRequest>(); }

  std::optional<int> jigsawDifficulty;  // 0..4: scene 2 starts straight into play of that template
  int jigsawPicture = 0;                // index of the picture in the picture list
  std::string pictureListUrl;           // picture list address; empty: the settings decide
};

}  // namespace jig
