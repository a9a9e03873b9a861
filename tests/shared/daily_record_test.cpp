// What the progress store keeps of each day's puzzle: played, then solved for good; a swap daily's
// arrangement until it is solved; days kept apart; a damaged value read as not played.
#include "shared/daily_record.h"

#include <gtest/gtest.h>

#include "engine/io/key_value_store.h"
#include "scenarios/game_test_world.h"
#include "shared/local_day.h"

namespace jig {
namespace {

TEST(DailyRecordTest, APlayedDailyBecomesSolvedAndNeverGoesBack) {
  test::GameTestWorld t;
  DailyRecord record(t.store.get());
  const int day = LocalDay::FromCivil(2027, 1, 1);
  EXPECT_EQ(DailyRecord::StateKey(day), "daily.2027-01-01");
  struct Step {
    void (DailyRecord::*act)(int);
    DailyState after;
  };
  for (const Step& s :
       {Step{nullptr, DailyState::None}, Step{&DailyRecord::MarkPlayed, DailyState::Played},
        Step{&DailyRecord::MarkPlayed, DailyState::Played}, Step{&DailyRecord::MarkSolved, DailyState::Solved},
        Step{&DailyRecord::MarkPlayed, DailyState::Solved}}) {
    if (s.act) (record.*s.act)(day);
    EXPECT_EQ(record.StateOf(day), s.after);
  }
  EXPECT_EQ(record.StateOf(day - 1), DailyState::None);
  EXPECT_EQ(record.StateOf(day + 1), DailyState::None);
  t.store->SetInt("daily.2027-01-02", 7);  // a hand edit
  EXPECT_EQ(record.StateOf(day + 1), DailyState::None);
}

TEST(DailyRecordTest, KeepsASwapDailysArrangementPerDayUntilCleared) {
  test::GameTestWorld t;
  DailyRecord record(t.store.get());
  const int day = LocalDay::FromCivil(2027, 3, 9);
  EXPECT_FALSE(record.SwapProgress(day));
  record.SaveSwapProgress(day, "s1;1;0;2;5;0,0 1,0");
  EXPECT_EQ(record.SwapProgress(day), "s1;1;0;2;5;0,0 1,0");
  EXPECT_FALSE(record.SwapProgress(day + 1));
  record.ClearSwapProgress(day);
  EXPECT_FALSE(record.SwapProgress(day));
  EXPECT_FALSE(t.store->HasKey(DailyRecord::SwapProgressKey(day)));

  DailyRecord unbound(nullptr);  // no store: nothing kept, nothing breaks
  unbound.MarkSolved(day);
  EXPECT_EQ(unbound.StateOf(day), DailyState::None);
}

}  // namespace
}  // namespace jig
