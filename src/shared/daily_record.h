// DailyRecord: what the player has done with each day's puzzle, in the progress store. Each daily
// has one key "daily.<YYYY-MM-DD>" (1: played, 2: solved; a solved daily never goes back to played),
// and a swap daily in progress its arrangement under "daily.<YYYY-MM-DD>.swap" until it is solved.
// The daily streak and the dailies' figures are the statistics line PlayStats::DailyLine().
//   DailyRecord record(store);  record.MarkPlayed(day);  ...  record.MarkSolved(day);
#pragma once
#include <optional>
#include <string>

namespace jig {

class KeyValueStore;

enum class DailyState { None = 0, Played = 1, Solved = 2 };

class DailyRecord {
 public:
  explicit DailyRecord(KeyValueStore* store) : store(store) {}

  static std::string StateKey(int day);
  static std::string SwapProgressKey(int day);

  DailyState StateOf(int day) const;
  void MarkPlayed(int day);
  void MarkSolved(int day);

  // The saved arrangement of a swap daily in progress; none when there is none.
  std::optional<std::string> SwapProgress(int day) const;
  void SaveSwapProgress(int day, const std::string& text);
  void ClearSwapProgress(int day);

 private:
  KeyValueStore* store;
};

}  // namespace jig
