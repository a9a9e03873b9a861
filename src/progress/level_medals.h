// LevelMedals: the swap puzzle's score against par. A win earns 3 medals when the swaps used (a hint
// counts as one) are at most par, 2 when they are at most half as many again, 1 otherwise. The best
// rating of each level and difficulty is kept in the progress store under "LevelMedals" + level +
// "_" + difficulty (0 = never rated); the completion records of UserData are not touched.
//   LevelMedals::For(12, 8) == 2
#pragma once
#include <string>

namespace jig {

class LevelMedals {
 public:
  LevelMedals() = delete;
  static constexpr int kMax = 3;

  // The rating of a win in `moves` swaps on a level whose par is `par`.
  static int For(int moves, int par);
  static std::string Key(int level, int difficulty);
  static int Best(int level, int difficulty);
  // The best rating over the level's difficulties 1..3.
  static int BestOfLevel(int level);
  // Keeps `medals` when it beats the stored best; true when it did (a new best).
  static bool Record(int level, int difficulty, int medals);
};

}  // namespace jig
