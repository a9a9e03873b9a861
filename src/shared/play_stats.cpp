/*
 * Adds one solved puzzle to a line's stored figures and works out rounded averages from them.
 * RecordSolve takes the old figures from Read, updates a copy and writes the fields back under the
 * same keys, so its result holds both sides for comparison. With no store the figures start at
 * zero and nothing is written, but the result is still filled in.
 */
#include "shared/play_stats.h"

#include <algorithm>

#include "engine/core/saturating.h"
#include "engine/io/key_value_store.h"

namespace jig {
namespace {

// Adding count to the doubled total rounds halves up: 7 over 2 gives (14 + 2) / 4 = 4, where plain
// division would give 3. The sum is done in long long because doubling a large int total would
// overflow.
int RoundedAverage(int total, int count) {
  if (count <= 0) return 0;
  return static_cast<int>((static_cast<long long>(total) * 2 + count) / (2LL * count));
}

}  // namespace

int PlayFigures::AverageSeconds() const { return RoundedAverage(totalSeconds, solved); }
int PlayFigures::AverageMoves() const { return RoundedAverage(totalMoves, solved); }

std::string PlayStats::Key(const PlayLine& line, const char* field) {
  return "stats." + line.game + "." + line.variant + "." + field;
}

PlayFigures PlayStats::Read(const PlayLine& line) const {
  PlayFigures f;
  if (!store) return f;
  // A hand-edited or damaged store must not show negative counts.
  auto get = [&](const char* field) { return std::max(0, store->GetInt(Key(line, field), 0)); };
  f.solved = get("solved");
  f.bestSeconds = get("bestTime");
  f.totalSeconds = get("totalTime");
  f.bestMoves = get("bestMoves");
  f.totalMoves = get("totalMoves");
  f.helps = get("helps");
  f.streak.current = get("streak");
  f.streak.best = get("bestStreak");
  f.streak.lastDay = get("lastDay");
  return f;
}

PlayResult PlayStats::RecordSolve(const PlayLine& line, int seconds, int moves, int helps, std::optional<int> today) {
  PlayResult r;
  r.before = Read(line);
  PlayFigures& f = r.after;
  f = r.before;
  seconds = std::max(0, seconds);
  moves = std::max(0, moves);
  f.solved = SaturatingAdd(f.solved, 1);
  r.newBestTime = r.before.solved > 0 && seconds < r.before.bestSeconds;
  // The first solve sets the best outright; compared normally, the unset 0 would beat any real
  // time.
  if (r.before.solved == 0 || seconds < f.bestSeconds) f.bestSeconds = seconds;
  if (r.before.solved == 0 || moves < f.bestMoves) f.bestMoves = moves;
  f.totalSeconds = SaturatingAdd(f.totalSeconds, seconds);
  f.totalMoves = SaturatingAdd(f.totalMoves, moves);
  f.helps = SaturatingAdd(f.helps, std::max(0, helps));
  if (today) f.streak = f.streak.AfterSolve(*today);
  if (!store) return r;
  store->SetInt(Key(line, "solved"), f.solved);
  store->SetInt(Key(line, "bestTime"), f.bestSeconds);
  store->SetInt(Key(line, "totalTime"), f.totalSeconds);
  store->SetInt(Key(line, "bestMoves"), f.bestMoves);
  store->SetInt(Key(line, "totalMoves"), f.totalMoves);
  store->SetInt(Key(line, "helps"), f.helps);
  store->SetInt(Key(line, "streak"), f.streak.current);
  store->SetInt(Key(line, "bestStreak"), f.streak.best);
  store->SetInt(Key(line, "lastDay"), f.streak.lastDay);
  return r;
}

}  // namespace jig
