#include "shared/day_streak.h"

#include <algorithm>

namespace jig {

DayStreak DayStreak::AfterSolve(int today) const {
  DayStreak next = *this;
  if (current > 0 && today <= lastDay) return next;  // the same day, or the clock was set back
  next.current = current > 0 && today == lastDay + 1 ? current + 1 : 1;
  next.best = std::max(best, next.current);
  next.lastDay = today;
  return next;
}

int DayStreak::CurrentOn(int today) const { return current > 0 && today <= lastDay + 1 ? current : 0; }

}  // namespace jig
