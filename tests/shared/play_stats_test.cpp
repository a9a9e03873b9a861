// The statistics of one game and variant: counts, best and average time and moves, helps and the
// day streak after a scripted run of solves; other variants and the games' own keys are untouched.
#include "shared/play_stats.h"

#include <gtest/gtest.h>

#include "engine/io/key_value_store.h"
#include "scenarios/game_test_world.h"

namespace jig {
namespace {

TEST(PlayStatsTest, ScriptedSolvesGiveExactCountsBestsAveragesAndStreak) {
  test::GameTestWorld t;
  PlayStats stats(t.store.get());
  const PlayLine easy = PlayStats::JigsawLine(0);
  struct Solve {
    int seconds, moves, helps, day;
    bool newBest;
  };
  const Solve solves[] = {{100, 40, 1, 10, false}, {75, 52, 0, 10, true}, {90, 31, 2, 11, false}, {75, 35, 0, 13, false}};
  for (const Solve& s : solves) {
    EXPECT_EQ(stats.RecordSolve(easy, s.seconds, s.moves, s.helps, s.day).newBestTime, s.newBest) << s.seconds;
  }
  const PlayFigures f = stats.Read(easy);
  EXPECT_EQ(f.solved, 4);
  EXPECT_EQ(f.bestSeconds, 75);
  EXPECT_EQ(f.totalSeconds, 340);
  EXPECT_EQ(f.AverageSeconds(), 85);
  EXPECT_EQ(f.bestMoves, 31);
  EXPECT_EQ(f.totalMoves, 158);
  EXPECT_EQ(f.AverageMoves(), 40);  // 39.5 rounds up
  EXPECT_EQ(f.helps, 3);
  EXPECT_EQ(f.streak.current, 1);  // day 12 was missed
  EXPECT_EQ(f.streak.best, 2);
  EXPECT_EQ(t.store->GetInt("stats.jigsaw.d0.solved"), 4);

  EXPECT_EQ(stats.Read(PlayStats::JigsawLine(1)).solved, 0);
  EXPECT_EQ(stats.Read(PlayStats::SwapLine(0)).solved, 0);
  EXPECT_FALSE(t.store->HasKey("puzzleCompleto0"));
  EXPECT_EQ(PlayFigures{}.AverageSeconds(), 0);
}

TEST(PlayStatsTest, WithoutAStoreASolveIsReportedButNothingKept) {
  PlayStats stats(nullptr);
  const PlayResult r = stats.RecordSolve(PlayStats::PhotoLine(96), 30, 12, 0, 5);
  EXPECT_EQ(r.after.solved, 1);
  EXPECT_EQ(stats.Read(PlayStats::PhotoLine(96)).solved, 0);
}

// An earlier day's daily solved later counts as a solve but is no day of the streak.
TEST(PlayStatsTest, ASolveWithoutAStreakDayLeavesTheStreak) {
  test::GameTestWorld t;
  PlayStats stats(t.store.get());
  const PlayLine daily = PlayStats::DailyLine();
  stats.RecordSolve(daily, 60, 10, 0, 20);
  const PlayResult late = stats.RecordSolve(daily, 50, 9, 0, std::nullopt);
  EXPECT_EQ(late.after.solved, 2);
  EXPECT_TRUE(late.newBestTime);
  EXPECT_EQ(late.after.streak.current, 1);
  EXPECT_EQ(late.after.streak.lastDay, 20);
  EXPECT_EQ(stats.RecordSolve(daily, 70, 9, 0, 21).after.streak.current, 2);
}

}  // namespace
}  // namespace jig
