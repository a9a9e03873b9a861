// Saturating integer arithmetic for stored counters (coins, counts): a sum that would pass the
// type's limit stops at the limit instead of wrapping round to a negative balance.
//   UserData::SetMoney(SaturatingAdd(UserData::Money(), reward));
// Used wherever the game adds to a value that lives across runs and so can grow without end.
#pragma once
#include <limits>

namespace jig {

constexpr int SaturatingAdd(int a, int b) {
  int sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace jig
