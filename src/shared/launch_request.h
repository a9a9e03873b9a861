// LaunchRequest: how the game was asked to start, filled by the app from its command line before the
// first scene is built. Scene builders read it to start straight into play: `--jigsaw D` sets
// jigsawDifficulty, `--picture N` jigsawPicture, `--pictures URL` pictureListUrl (empty: the settings
// key "jigsaw.pictureListUrl" applies); `--photo FILE [--pieces N]` and `--resume` an own-photo puzzle.
//   auto& launch = world.Service<LaunchRequest>();
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/world.h"
#include "engine/core/world_service.h"

namespace jig {

class LaunchRequest final : public WorldService {
 public:
  explicit LaunchRequest(World& world) : WorldService(world) {}
  static LaunchRequest& Of(World& world) { return world.Service<LaunchRequest>(); }

  std::optional<int> jigsawDifficulty;  // a difficulty: scene 2 starts straight into play of that template
  int jigsawPicture = 0;                // index of the picture in the picture list
  std::string pictureListUrl;           // picture list address; empty: the settings decide

  // Own-photo puzzles in scene 2: a photo to cut, or the latest save (resumeId 0) to continue.
  std::string photoFile;
  int photoPieces = 96;
  bool photoResume = false;
  long long photoResumeId = 0;
  uint64_t photoSeed = 0;  // the cut and scatter (--seed); 0: drawn at random
  bool WantsPhoto() const { return !photoFile.empty() || photoResume; }
  void ClearPhoto() {
    photoFile.clear();
    photoResume = false;
    photoResumeId = 0;
  }
};

}  // namespace jig
