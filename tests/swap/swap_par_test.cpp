// Par: the least swaps that solve a shuffle. The formula (pieces out of place minus cycles) is
// checked against a breadth-first search over every swap on small grids, and the group's count of
// swaps used against par when a level is solved by drags, with and without a hint.
#include "swap/swap_par.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <queue>
#include <random>
#include <unordered_map>
#include <vector>

#include "progress/level_medals.h"
#include "scenarios/game_test_world.h"
#include "scenarios/swap_scenarios.h"
#include "swap/puzzle_single_piece.h"
#include "swap/puzzles_group.h"

namespace jig {
namespace {

// The fewest swaps from the identity to every permutation of n pieces, by breadth-first search over
// the swap graph (a swap undoes itself, so it is also the fewest back). Permutations are packed in
// 4 bits a piece.
std::unordered_map<uint64_t, int> SearchedSwaps(int n) {
  auto pack = [n](const std::vector<int>& p) {
    uint64_t key = 0;
    for (int i = 0; i < n; ++i) key |= static_cast<uint64_t>(p[i]) << (4 * i);
    return key;
  };
  std::vector<int> identity(n);
  std::iota(identity.begin(), identity.end(), 0);
  std::unordered_map<uint64_t, int> depth{{pack(identity), 0}};
  std::queue<std::vector<int>> open;
  open.push(identity);
  while (!open.empty()) {
    std::vector<int> at = open.front();
    open.pop();
    const int next = depth[pack(at)] + 1;
    for (int i = 0; i < n; ++i) {
      for (int j = i + 1; j < n; ++j) {
        std::swap(at[i], at[j]);
        if (depth.emplace(pack(at), next).second) open.push(at);
        std::swap(at[i], at[j]);
      }
    }
  }
  return depth;
}

TEST(SwapParTest, ParIsTheFewestSwapsSearchFindsOverRandomShufflesOfSmallGrids) {
  std::mt19937 random(7);
  for (const Vec2i grid : {Vec2i{2, 2}, Vec2i{2, 3}, Vec2i{3, 3}}) {
    const int n = grid.x * grid.y;
    const std::unordered_map<uint64_t, int> searched = SearchedSwaps(n);
    for (int round = 0; round < 40; ++round) {
      // cellOf[piece] = the cell index the piece holds; the cells are labelled (row, column).
      std::vector<int> cellOf(n);
      std::iota(cellOf.begin(), cellOf.end(), 0);
      std::shuffle(cellOf.begin(), cellOf.end(), random);
      std::vector<Vec2i> home, current;
      for (int piece = 0; piece < n; ++piece) {
        home.push_back({piece % grid.y, piece / grid.y});
        current.push_back({cellOf[piece] % grid.y, cellOf[piece] / grid.y});
      }
      uint64_t key = 0;
      for (int piece = 0; piece < n; ++piece) key |= static_cast<uint64_t>(cellOf[piece]) << (4 * piece);
      EXPECT_EQ(SwapPar(home, current), searched.at(key)) << grid.x << "x" << grid.y << " round " << round;
    }
  }
}

TEST(SwapParTest, PiecesAtHomeCostNothingAndATwoCycleOneSwap) {
  EXPECT_EQ(SwapPar({}, {}), 0);
  EXPECT_EQ(SwapPar({{0, 0}, {0, 1}}, {{0, 0}, {0, 1}}), 0);
  EXPECT_EQ(SwapPar({{0, 0}, {0, 1}, {1, 0}}, {{0, 1}, {0, 0}, {1, 0}}), 1);
  EXPECT_EQ(SwapPar({{0, 0}, {0, 1}, {1, 0}}, {{0, 1}, {1, 0}, {0, 0}}), 2);
}

TEST(LevelMedalsTest, ThreeAtParTwoWithinHalfAgainOneBeyond) {
  struct Case {
    int moves, par, medals;
  };
  for (const Case c : {Case{0, 0, 3}, Case{5, 5, 3}, Case{4, 5, 3}, Case{6, 4, 2}, Case{7, 4, 1}, Case{15, 10, 2},
                       Case{16, 10, 1}, Case{1, 0, 1}, Case{3, 2, 2}}) {
    EXPECT_EQ(LevelMedals::For(c.moves, c.par), c.medals) << c.moves << " against par " << c.par;
  }
}

// Every shape at every grid of the game, solved the shortest way (each drag sends a piece home):
// the swaps used are par and earn three medals; a hint counts as one swap.
TEST(SwapParTest, SolvingTheShortestWayMeetsParOnEveryShapeAndGrid) {
  for (const MasksType shape : {MasksType::Triangle, MasksType::Circle, MasksType::Square}) {
    for (const Vec2i grid : {Vec2i{2, 3}, Vec2i{3, 4}, Vec2i{4, 5}}) {
      for (const bool useHint : {false, true}) {
        test::GameTestWorld t(useHint ? 99 : 5);
        PuzzleStage stage = test::BuildStagedLevel(t.world, grid, shape);
        PuzzlesGroup& group = *stage.group;
        const int par = group.par;
        ASSERT_GT(par, 0);
        bool hintOnAPieceAtHome = false;
        if (useHint) {
          for (const auto* list : {&group.puzzlesInGroup, &group.puzzlesInGroupReversed}) {
            const auto first = std::find_if(list->begin(), list->end(), [](const Ref<PuzzleSinglePiece>& p) {
              return !p->IsInRightPlace();
            });
            if (first == list->end()) continue;
            hintOnAPieceAtHome = (*first)->currentGridPos == (*first)->initialGridPos;
            break;
          }
          group.MoveRandomPuzzlePieceToRightPlace();
          t.StepSeconds(0.3f);
        }
        test::SolveByDragging(t, stage);
        for (PuzzleSinglePiece* p : test::Pieces(stage)) ASSERT_TRUE(p->IsInRightPlace());
        const std::string what = std::to_string(static_cast<int>(shape)) + " " + std::to_string(grid.x) + "x" +
                                 std::to_string(grid.y) + (useHint ? " with a hint" : "");
        EXPECT_EQ(group.hintsUsed, useHint ? 1 : 0) << what;
        // A hint sends a piece home as the best swap would, or spends a swap on a piece already home.
        EXPECT_EQ(group.MovesUsed(), par + (hintOnAPieceAtHome ? 1 : 0)) << what;
        if (!useHint) {
          EXPECT_EQ(LevelMedals::For(group.MovesUsed(), par), 3) << what;
        }
      }
    }
  }
}

}  // namespace
}  // namespace jig
