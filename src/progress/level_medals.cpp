/*
 * Rates a win from its swap count and par, and keeps the best rating per level and difficulty in
 * the bound store; without a store, reading gives 0 and recording returns false.
 */
#include "progress/level_medals.h"

#include <algorithm>

#include "engine/io/key_value_store.h"
#include "progress/user_data.h"

namespace jig {

// With par 7, 7 swaps give 3, 10 give 2 (20 <= 21) and 11 give 1 (22 > 21); the long long products
// cannot overflow.
int LevelMedals::For(int moves, int par) {
  if (moves <= par) return 3;
  // Within 50 % over par, in whole numbers: moves <= 1.5 par.
  if (2LL * moves <= 3LL * par) return 2;
  return 1;
}

std::string LevelMedals::Key(int level, int difficulty) {
  return "LevelMedals" + std::to_string(level) + "_" + std::to_string(difficulty);
}

int LevelMedals::Best(int level, int difficulty) {
  const KeyValueStore* store = UserData::BoundStore();
  return store ? std::clamp(store->GetInt(Key(level, difficulty), 0), 0, kMax) : 0;
}

int LevelMedals::BestOfLevel(int level) {
  int best = 0;
  for (int difficulty = 1; difficulty <= 3; ++difficulty) best = std::max(best, Best(level, difficulty));
  return best;
}

bool LevelMedals::Record(int level, int difficulty, int medals) {
  KeyValueStore* store = UserData::BoundStore();
  if (!store || medals <= Best(level, difficulty)) return false;
  store->SetInt(Key(level, difficulty), std::clamp(medals, 0, kMax));
  return true;
}

}  // namespace jig
