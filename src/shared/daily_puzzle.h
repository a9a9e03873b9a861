// DailyPuzzle: the puzzle of one local day, the same on every machine: a pure function of the day
// number and the game's built-in pictures (which ship with the game), never of what a machine has
// downloaded or cached. The day's seed picks the game (swap level or classic jigsaw), the picture,
// the difficulty and the cut (the seed of the shuffle or the scatter).
//   auto daily = DailyPuzzle::For(LocalDay::Today(), static_cast<int>(BuiltInPictures(assets).size()));
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace jig {

class Assets;
class World;

enum class DailyGame { Swap, Jigsaw };

struct DailyPuzzle {
  // The difficulties a daily is drawn from: the swap puzzle's three, and the classic jigsaw's first
  // three (EASY, MEDIUM, ADVANCED: a sitting's worth of pieces).
  static constexpr int kSwapDifficultyMin = 1;
  static constexpr int kSwapDifficultyMax = 3;
  static constexpr int kJigsawDifficultyMax = 2;

  int day = 0;
  DailyGame game = DailyGame::Swap;
  int picture = 0;     // index into BuiltInPictures
  int difficulty = 0;  // swap 1..3, jigsaw 0..2
  uint64_t cutSeed = 0;

  // None when there is no built-in picture to play.
  static std::optional<DailyPuzzle> For(int day, int pictureCount);
  // Coins a solved daily is worth, as a level of the same weight: 30, 40 or 50.
  int Coins() const;
  // The day a solve on `today` counts for in the daily streak: the daily's own day, solved that day.
  // None for an earlier day's daily played later (or a clock set back before it).
  std::optional<int> StreakDay(int today) const { return today == day ? std::optional<int>(day) : std::nullopt; }
  bool operator==(const DailyPuzzle&) const = default;
};

// Coins a solved puzzle is worth by its weight (a swap level's difficulty): 50 at 3, 40 at
// 2, 30 at anything else.
int PuzzleCoins(int weight);

// One of the game's own pictures: its asset path, its category (a folder of
// BuiltInPictureCategories) and its place in that folder.
struct BuiltInPicture {
  std::string path;
  int category = 0;
  int index = 0;
};

// The built-in picture folders of both games, in the order their pictures are numbered.
const std::vector<std::string>& BuiltInPictureCategories();
// Every built-in picture, category by category ("PuzzleImages/Animals/0.jpg", ...): the classic
// jigsaw's picture numbers are places in this list.
std::vector<BuiltInPicture> BuiltInPictures(const Assets& assets);
// The same from the world's assets (those of the build when the world has none).
std::vector<BuiltInPicture> BuiltInPictures(const World& world);

}  // namespace jig
