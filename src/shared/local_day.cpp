/*
 * Converts between dates and day numbers and supplies today's number, which a fixed day overrides.
 * The arithmetic starts years in March, so the leap day falls last, and works in 400-year eras of
 * 146097 days; Parse uses both directions to reject dates that don't exist.
 */
#include "shared/local_day.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace jig {
namespace {
// Shared by the whole process; while set, Today never reads the clock.
std::optional<int> fixedDay;

struct Civil {
  int year, month, day;
};

// Howard Hinnant's days-from-civil and civil-from-days, exact over the whole int range used here.
Civil ToCivil(int z) {
  // Moves day 0 from 1970-01-01 to 0000-03-01, the start of an era.
  z += 719468;
  // Division truncates toward zero, so negative values are shifted first to round down: -1 gives
  // era -1, not 0.
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int y = static_cast<int>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the March-based year, so they belong to the next civil year: day 0
  // gives y 1969 and m 1, hence 1970.
  return {y + (m <= 2), static_cast<int>(m), static_cast<int>(d)};
}
}  // namespace

int LocalDay::FromCivil(int year, int month, int day) {
  year -= month <= 2;
  const int era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(year - era * 400);
  const unsigned doy = (153 * static_cast<unsigned>(month > 2 ? month - 3 : month + 9) + 2) / 5 +
                       static_cast<unsigned>(day) - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int>(doe) - 719468;
}

int LocalDay::Today() {
  if (fixedDay) return *fixedDay;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void LocalDay::Set(std::optional<int> day) { fixedDay = day; }

std::optional<int> LocalDay::Parse(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto number = [&](size_t at, size_t length, int& out) {
    const char* begin = text.data() + at;
    const auto [end, error] = std::from_chars(begin, begin + length, out);
    return error == std::errc() && end == begin + length;
  };
  int y = 0, m = 0, d = 0;
  if (!number(0, 4, y) || !number(5, 2, m) || !number(8, 2, d)) return std::nullopt;
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  const int day = FromCivil(y, m, d);
  const Civil back = ToCivil(day);
  // FromCivil carries 2027-02-30 over to 2 March, so the round trip doesn't match.
  if (back.year != y || back.month != m || back.day != d) return std::nullopt;  // 30 February
  return day;
}

int LocalDay::DayOfMonth(int day) { return ToCivil(day).day; }

std::string LocalDay::Format(int day) {
  const Civil c = ToCivil(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", c.year, c.month, c.day);
  return text;
}

}  // namespace jig
