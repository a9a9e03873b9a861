// FileDrop: files dropped onto the game's window, as the game sees them: the SDL pump queues each
// dropped path; the paths of a frame are available during it (like the Pointer's events) and then
// gone, so a drop is handled once.
//   for (const std::string& path : FileDrop::Of(world).DroppedThisFrame()) Open(path);
#pragma once
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/core/world_service.h"

namespace jig {

class FileDrop final : public WorldService {
 public:
  explicit FileDrop(World& world) : WorldService(world) {}
  static FileDrop& Of(World& world) { return world.Service<FileDrop>(); }
  int Order() const override { return -1000; }
  void EarlyUpdate() override {
    current.clear();
    current.swap(queued);
  }
  void Queue(std::string path) { queued.push_back(std::move(path)); }
  const std::vector<std::string>& DroppedThisFrame() const { return current; }

 private:
  std::vector<std::string> queued, current;
};

}  // namespace jig
