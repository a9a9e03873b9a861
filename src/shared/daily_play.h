// DailyPlay: the daily puzzle being played in this run, if any. The daily calendar sets it before it
// loads the swap level or the classic jigsaw; those scenes then build that day's puzzle instead of
// their own choice, keep its progress apart from the other puzzles and credit its solve to the daily.
// Leaving the daily's scene ends it.
//   DailyPlay::Of(world).Start(*DailyPuzzle::For(day, count), pictures[daily.picture]);
#pragma once
#include <optional>

#include "engine/core/world.h"
#include "engine/core/world_service.h"
#include "shared/daily_puzzle.h"

namespace jig {

class DailyPlay final : public WorldService {
 public:
  explicit DailyPlay(World& world) : WorldService(world) {}
  static DailyPlay& Of(World& world) { return world.Service<DailyPlay>(); }

  void Start(const DailyPuzzle& puzzle, BuiltInPicture shown) {
    active = puzzle;
    picture = std::move(shown);
  }
  void End() {
    active.reset();
    picture = {};
  }
  // The daily of `game` now in play.
  const DailyPuzzle* Playing(DailyGame game) const { return active && active->game == game ? &*active : nullptr; }

  std::optional<DailyPuzzle> active;
  BuiltInPicture picture;
};

}  // namespace jig
