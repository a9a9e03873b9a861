// LocalDay: the player's local calendar day as a day number (days since 1970-01-01), the clock the
// daily puzzle and the streaks go by. A run may fix the date (`--date YYYY-MM-DD`, for tests and
// automation); without it the system's local date holds.
//   LocalDay::Set(LocalDay::Parse("2027-01-01"));  LocalDay::Format(LocalDay::Today()) == "2027-01-01"
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace jig {

class LocalDay {
 public:
  LocalDay() = delete;
  static int Today();
  // Fixes today's date for the run; nullopt goes back to the system clock.
  static void Set(std::optional<int> day);
  // "YYYY-MM-DD" of a real date (2027-02-30 is not one); nullopt otherwise.
  static std::optional<int> Parse(std::string_view text);
  static std::string Format(int day);
  // 1..31: the day's place in its month.
  static int DayOfMonth(int day);
  // The day number of a civil date (proleptic Gregorian).
  static int FromCivil(int year, int month, int day);
};

}  // namespace jig
