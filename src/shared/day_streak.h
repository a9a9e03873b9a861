// DayStreak: consecutive local days with a solve. A solve on the day after the last one raises the
// streak, a second solve on the same day changes nothing, a gap starts it again at 1, and a solve
// dated before the last one (the clock set back) changes nothing, so the streak rises at most once
// a day and never from a changed clock.
//   DayStreak s;  s = s.AfterSolve(20000);  s = s.AfterSolve(20001);  // s.current == 2
#pragma once

namespace jig {

struct DayStreak {
  int current = 0;
  int best = 0;
  int lastDay = 0;  // the day number of the last solve counted; 0: none yet

  DayStreak AfterSolve(int today) const;
  // The streak as it stands on `today`: 0 once a whole day has passed without a solve.
  int CurrentOn(int today) const;
};

}  // namespace jig
