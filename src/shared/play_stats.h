// PlayStats: what the player has done in each game, for the statistics panel and the completion
// cards' personal bests. One line of figures per game and variant (the swap puzzle and the classic
// jigsaw by difficulty, own photos by piece count): puzzles solved, best and total time, best and
// total moves (swaps, or drops in the jigsaw), helps used, and the streak of local days with a solve.
// Kept in the progress store under "stats.<game>.<variant>.<field>"; no key of the save format of
// the games themselves is read or written.
//   PlayStats stats(store);  PlayResult r = stats.RecordSolve({"jigsaw", "d4"}, 239, 410, 1, today);
#pragma once
#include <optional>
#include <string>

#include "shared/day_streak.h"

namespace jig {

class KeyValueStore;

struct PlayLine {
  std::string game;     // "swap", "jigsaw", "photo", "daily"
  std::string variant;  // "d1".."d3" (swap), "d0".."d4" (jigsaw), "p96" (photo pieces), "all" (daily)
};

struct PlayFigures {
  int solved = 0;
  int bestSeconds = 0;  // best and averages mean something once solved > 0
  int totalSeconds = 0;
  int bestMoves = 0;
  int totalMoves = 0;
  int helps = 0;
  DayStreak streak;

  // Whole-second and whole-move averages, rounded to nearest; 0 before the first solve.
  int AverageSeconds() const;
  int AverageMoves() const;
};

struct PlayResult {
  PlayFigures before;
  PlayFigures after;
  bool newBestTime = false;  // false on the first solve: there was no best to beat
};

class PlayStats {
 public:
  explicit PlayStats(KeyValueStore* store) : store(store) {}

  static std::string Key(const PlayLine& line, const char* field);
  static PlayLine SwapLine(int difficulty) { return {"swap", "d" + std::to_string(difficulty)}; }
  static PlayLine JigsawLine(int difficulty) { return {"jigsaw", "d" + std::to_string(difficulty)}; }
  static PlayLine PhotoLine(int pieces) { return {"photo", "p" + std::to_string(pieces)}; }
  // Every solved daily puzzle, whatever its game: its streak is the daily streak (consecutive days
  // whose own daily was solved that day).
  static PlayLine DailyLine() { return {"daily", "all"}; }

  PlayFigures Read(const PlayLine& line) const;
  // Counts one solved puzzle of `seconds`, `moves` and `helps` on day `today`; unbound: nothing kept.
  // A solve with no day (an earlier day's daily played later) leaves the streak as it is.
  PlayResult RecordSolve(const PlayLine& line, int seconds, int moves, int helps, std::optional<int> today);

 private:
  KeyValueStore* store;
};

}  // namespace jig
