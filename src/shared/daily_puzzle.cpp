/*
 * Derives a day's puzzle by drawing from a seeded number sequence, and lists the built-in pictures
 * that the drawn index refers to. Next advances the state it is given, so each draw depends on how
 * many came before it.
 */
#include "shared/daily_puzzle.h"

#include "engine/core/world.h"
#include "engine/io/assets.h"
#include "engine/run/engine_context.h"

namespace jig {
namespace {

// SplitMix64: a fixed, well-mixed sequence from one number, identical on every platform (unlike the
// standard library's distributions).
uint64_t Next(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int Below(uint64_t& state, int count) { return static_cast<int>(Next(state) % static_cast<uint64_t>(count)); }

}  // namespace

std::optional<DailyPuzzle> DailyPuzzle::For(int day, int pictureCount) {
  if (pictureCount <= 0) return std::nullopt;
  // Going through uint32_t keeps a negative day from sign-extending into the upper 32 bits of the
  // seed.
  uint64_t state = 0x4A1657A9D411ull ^ static_cast<uint64_t>(static_cast<uint32_t>(day));
  DailyPuzzle p;
  p.day = day;
  // The draws must stay in this order (game, picture, difficulty, cut): moving one, or inserting
  // another between them, changes the puzzles of existing days.
  p.game = Below(state, 2) == 0 ? DailyGame::Swap : DailyGame::Jigsaw;
  p.picture = Below(state, pictureCount);
  // Both ranges include their maximum, hence the + 1: swap draws 1 + (0..2), jigsaw 0..2.
  p.difficulty = p.game == DailyGame::Swap
                     ? kSwapDifficultyMin + Below(state, kSwapDifficultyMax - kSwapDifficultyMin + 1)
                     : Below(state, kJigsawDifficultyMax + 1);
  p.cutSeed = Next(state);
  return p;
}

int PuzzleCoins(int weight) { return weight == 3 ? 50 : weight == 2 ? 40 : 30; }

// Jigsaw difficulties start at 0, so 0, 1, 2 become weights 1, 2, 3 and pay 30, 40, 50.
int DailyPuzzle::Coins() const { return PuzzleCoins(game == DailyGame::Swap ? difficulty : difficulty + 1); }

const std::vector<std::string>& BuiltInPictureCategories() {
  static const std::vector<std::string> categories{"Animals", "Building", "Color", "Face", "Food", "Interior", "Sport"};
  return categories;
}

std::vector<BuiltInPicture> BuiltInPictures(const Assets& assets) {
  std::vector<BuiltInPicture> pictures;
  const std::vector<std::string>& categories = BuiltInPictureCategories();
  for (size_t c = 0; c < categories.size(); ++c) {
    int index = 0;
    for (std::string& path : assets.ListFolder("PuzzleImages/" + categories[c])) {
      pictures.push_back({std::move(path), static_cast<int>(c), index++});
    }
  }
  return pictures;
}

std::vector<BuiltInPicture> BuiltInPictures(const World& world) {
  const EngineContext* ctx = world.FindService<EngineContext>();
  if (ctx && ctx->assets) return BuiltInPictures(*ctx->assets);
  return BuiltInPictures(Assets());
}

}  // namespace jig
