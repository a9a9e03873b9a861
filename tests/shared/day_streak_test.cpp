// The day streak and the local date it counts by: consecutive days raise it, a gap starts it again,
// a second solve on a day and a clock set back change nothing; dates parse and print as YYYY-MM-DD.
#include "shared/day_streak.h"

#include <gtest/gtest.h>

#include <string>

#include "shared/local_day.h"

namespace jig {
namespace {

TEST(DayStreakTest, RisesOnceADayRestartsAfterAGapAndIgnoresAClockSetBack) {
  const int d = LocalDay::FromCivil(2027, 1, 1);
  struct Step {
    int day;
    int current, best;
    const char* what;
  };
  const Step steps[] = {
      {d, 1, 1, "the first solve"},
      {d, 1, 1, "a second solve the same day"},
      {d + 1, 2, 2, "the next day"},
      {d + 2, 3, 3, "and the next"},
      {d + 2, 3, 3, "twice that day"},
      {d, 3, 3, "the clock set back two days"},
      {d + 1, 3, 3, "still before the last solve"},
      {d + 3, 4, 4, "the day after the last solve"},
      {d + 6, 1, 4, "after a gap of two days"},
      {d + 7, 2, 4, "the day after"},
  };
  DayStreak s;
  for (const Step& step : steps) {
    s = s.AfterSolve(step.day);
    EXPECT_EQ(s.current, step.current) << step.what;
    EXPECT_EQ(s.best, step.best) << step.what;
  }
  EXPECT_EQ(s.CurrentOn(d + 8), 2);  // today without a solve yet: still alive
  EXPECT_EQ(s.CurrentOn(d + 9), 0);  // a whole day missed
}

TEST(LocalDayTest, ParsesRealDatesOnlyAndPrintsThemBack) {
  EXPECT_EQ(LocalDay::Parse("1970-01-01"), 0);
  EXPECT_EQ(LocalDay::Parse("1970-01-02"), 1);
  EXPECT_EQ(LocalDay::Parse("2000-03-01").value() - LocalDay::Parse("2000-02-28").value(), 2);  // a leap year
  EXPECT_EQ(LocalDay::Parse("2100-03-01").value() - LocalDay::Parse("2100-02-28").value(), 1);  // not one
  for (const char* bad : {"2027-02-29", "2027-13-01", "2027-00-10", "2027-1-01", "27-01-01", "2027/01/01", "",
                          "2027-01-01x", "-027-01-01", "0000-01-01"}) {
    EXPECT_FALSE(LocalDay::Parse(bad).has_value()) << bad;
  }
  for (const char* date : {"2027-01-01", "2024-02-29", "1999-12-31", "2038-01-19"}) {
    EXPECT_EQ(LocalDay::Format(LocalDay::Parse(date).value()), date);
    EXPECT_EQ(LocalDay::DayOfMonth(LocalDay::Parse(date).value()), std::stoi(std::string(date).substr(8))) << date;
  }
  LocalDay::Set(LocalDay::Parse("2031-05-06"));
  EXPECT_EQ(LocalDay::Format(LocalDay::Today()), "2031-05-06");
  LocalDay::Set(std::nullopt);
  EXPECT_NE(LocalDay::Format(LocalDay::Today()), "2031-05-06");
}

}  // namespace
}  // namespace jig
