// The daily puzzle's choice: a function of the day and the number of built-in pictures alone, over
// every game, difficulty and picture, never changing from one version of the game to the next; the
// coins a daily pays; the built-in pictures both games number alike.
#include "shared/daily_puzzle.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/io/assets.h"
#include "shared/local_day.h"

namespace jig {
namespace {

TEST(DailyPuzzleTest, EachDayHasOnePuzzleAndTheDaysCoverEveryGameDifficultyAndPicture) {
  constexpr int kPictures = 56;
  const int first = LocalDay::FromCivil(2027, 1, 1);
  std::set<std::pair<int, int>> difficulties;  // (game, difficulty)
  std::set<int> pictures;
  std::set<uint64_t> cuts;
  int swaps = 0;
  for (int day = first; day < first + 730; ++day) {
    const std::optional<DailyPuzzle> daily = DailyPuzzle::For(day, kPictures);
    ASSERT_TRUE(daily);
    EXPECT_EQ(DailyPuzzle::For(day, kPictures), daily);
    EXPECT_EQ(daily->day, day);
    ASSERT_GE(daily->picture, 0);
    ASSERT_LT(daily->picture, kPictures);
    if (daily->game == DailyGame::Swap) {
      ++swaps;
      EXPECT_GE(daily->difficulty, DailyPuzzle::kSwapDifficultyMin);
      EXPECT_LE(daily->difficulty, DailyPuzzle::kSwapDifficultyMax);
    } else {
      EXPECT_GE(daily->difficulty, 0);
      EXPECT_LE(daily->difficulty, DailyPuzzle::kJigsawDifficultyMax);
    }
    difficulties.insert({static_cast<int>(daily->game), daily->difficulty});
    pictures.insert(daily->picture);
    cuts.insert(daily->cutSeed);
  }
  EXPECT_EQ(difficulties.size(), 6u);  // three of each game
  EXPECT_EQ(pictures.size(), static_cast<size_t>(kPictures));
  EXPECT_EQ(cuts.size(), 730u);
  EXPECT_GT(swaps, 730 / 3);
  EXPECT_LT(swaps, 2 * 730 / 3);
  EXPECT_FALSE(DailyPuzzle::For(first, 0));
}

// Players on two versions of the game meet the same daily: the rule is fixed.
TEST(DailyPuzzleTest, TheRuleDoesNotChange) {
  const DailyPuzzle newYear = DailyPuzzle::For(LocalDay::FromCivil(2027, 1, 1), 56).value();
  EXPECT_EQ(newYear.game, DailyGame::Jigsaw);
  EXPECT_EQ(newYear.picture, 25);
  EXPECT_EQ(newYear.difficulty, 2);
  EXPECT_EQ(newYear.cutSeed, 14662387287738681538u);
}

TEST(DailyPuzzleTest, PaysAsALevelOfTheSameWeight) {
  struct Case {
    DailyGame game;
    int difficulty, coins;
  };
  for (const Case& c :
       {Case{DailyGame::Swap, 1, 30}, Case{DailyGame::Swap, 2, 40}, Case{DailyGame::Swap, 3, 50},
        Case{DailyGame::Jigsaw, 0, 30}, Case{DailyGame::Jigsaw, 1, 40}, Case{DailyGame::Jigsaw, 2, 50}}) {
    DailyPuzzle daily;
    daily.game = c.game;
    daily.difficulty = c.difficulty;
    EXPECT_EQ(daily.Coins(), c.coins) << static_cast<int>(c.game) << " " << c.difficulty;
  }
}

TEST(DailyPuzzleTest, OnlyADailySolvedOnItsOwnDayCountsForTheStreak) {
  DailyPuzzle daily;
  daily.day = 20000;
  EXPECT_EQ(daily.StreakDay(20000), 20000);
  EXPECT_FALSE(daily.StreakDay(20001));  // played from the calendar a day later
  EXPECT_FALSE(daily.StreakDay(19999));  // the clock set back before it
}

TEST(DailyPuzzleTest, BuiltInPicturesAreNumberedCategoryByCategory) {
  const std::vector<BuiltInPicture> pictures = BuiltInPictures(Assets());
  ASSERT_FALSE(pictures.empty());
  const std::vector<std::string>& categories = BuiltInPictureCategories();
  int expectedIndex = 0, lastCategory = 0;
  for (const BuiltInPicture& p : pictures) {
    ASSERT_GE(p.category, lastCategory);
    if (p.category != lastCategory) expectedIndex = 0;
    lastCategory = p.category;
    EXPECT_EQ(p.index, expectedIndex++);
    EXPECT_EQ(p.path.rfind("PuzzleImages/" + categories[static_cast<size_t>(p.category)] + "/", 0), 0u) << p.path;
  }
  EXPECT_TRUE(BuiltInPictures(Assets("/nonexistent")).empty());
}

}  // namespace
}  // namespace jig
