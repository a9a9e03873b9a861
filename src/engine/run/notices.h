// Notices: short messages for the player about a run that is not whole (progress that will not be
// saved, game files that are missing, a level that could not be built). Code that meets such a
// state posts a text; the interface shows them one after another as a toast (scenes/notice_toast).
//   Notices::Of(world).Post("Progress will not be saved on this device");
// A text is shown once per run however often it is posted, so a failing load each frame cannot flood.
#pragma once
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/core/world_service.h"

namespace jig {

class Notices final : public WorldService {
 public:
  explicit Notices(World& world) : WorldService(world) {}
  static Notices& Of(World& world) { return world.Service<Notices>(); }

  // Picks up the asset loads that failed since the last frame (the asset folders know no world).
  void EarlyUpdate() override;

  // Queues `text` unless it was posted before in this run.
  void Post(const std::string& text);
  // Queues `text` again each time, unless it is already waiting: for the answer to a player's tap,
  // which must come every time the player asks.
  void PostEachTime(const std::string& text);
  // The oldest notice not yet shown, removed from the queue.
  std::optional<std::string> TakeNext();
  // Every text posted so far, in order (for tests and the driver).
  const std::vector<std::string>& Posted() const { return posted; }

  static constexpr const char* kMissingFiles =
      "Some game files are missing or damaged; parts of the game may look empty";

 private:
  std::deque<std::string> queue;
  std::vector<std::string> posted;
  std::set<std::string, std::less<>> seen;
};

}  // namespace jig
