// End to end: the jigswap binary, headless, driven through its driver. A level is solved by drags
// alone (press on a piece, glide, release over the piece that holds its home cell; a piece the
// shuffle left home is put back down where it lies) or by taps alone (the piece, then the one
// holding its home cell), reading the pieces' cells from `dump`, until the game logs "game win!"
// and shows the win screen.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenarios/driver_process.h"
#include "scenarios/key_driving.h"
#include "support/temp_dir.h"

namespace jig {
namespace {

using nlohmann::json;

// One piece as read from a single dump. The values are copies, so a new snapshot is needed after
// every drag.
struct PieceState {
  std::string name;
  std::vector<int> home, cell;
  bool reversed = false;
  bool placed = false;
};

// Returns an empty list when the answer holds no "roots", so the caller must check for that before
// taking the result as a level. Children without a PuzzleSinglePiece component are skipped.
std::vector<PieceState> ReadPieces(test::DriverProcess& game) {
  std::vector<PieceState> out;
  const json dump = game.Ask("dump Grid/Pieces");
  if (!dump.contains("roots")) return out;
  for (const json& child : dump["roots"][0]["children"]) {
    for (const json& c : child["components"]) {
      if (c["type"] != "PuzzleSinglePiece") continue;
      const json& f = c["fields"];
      // The values follow the field order of PieceState: home before cell, reversed before placed.
      // Swapping two of the same type would still compile.
      out.push_back({child["name"], f["initialGridPos"].get<std::vector<int>>(),
                     f["currentGridPos"].get<std::vector<int>>(), f["isReversed"], f["IsInRightPlace"]});
    }
  }
  return out;
}

// Matches the whole text of a line. The test adds up several answers and expects 1, so it relies
// on "logs" not repeating lines it has already answered.
int CountLines(const json& logs, const std::string& text) {
  int n = 0;
  for (const json& line : logs["lines"]) n += line["text"] == text ? 1 : 0;
  return n;
}

// The next move of a shortest solution: a piece the shuffle left home is put back down where it lies
// (mover and target are the same), else a piece goes to the one holding its home cell; none once solved.
std::pair<const PieceState*, const PieceState*> NextMove(const std::vector<PieceState>& pieces) {
  for (const PieceState& p : pieces) {
    if (!p.placed && p.cell == p.home) return {&p, &p};
  }
  for (const PieceState& p : pieces) {
    if (p.placed) continue;
    for (const PieceState& q : pieces) {
      if (q.reversed == p.reversed && q.cell == p.home && &q != &p) return {&p, &q};
    }
  }
  return {nullptr, nullptr};
}

enum class Hand { Drags, Taps };

void SolveByHand(uint64_t seed, bool leavesAPieceAtHome, Hand hand) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  test::TempDir dir;
  test::DriverProcess game(
      JIGSWAP_BINARY, {"--headless", "--scene", "1", "--seed", std::to_string(seed), "--data-dir", dir.Path().string()},
      dir.File("game.log"));
  ASSERT_TRUE(game.Running());
  ASSERT_EQ(game.Ask("frames 3")["scene"], 1);
  int wins = 0;
  int drags = 0;
  int putBack = 0;
  for (; drags < 40; ++drags) {
    const std::vector<PieceState> pieces = ReadPieces(game);
    ASSERT_FALSE(pieces.empty());
    const auto [mover, target] = NextMove(pieces);
    if (!mover) break;
    if (mover == target) ++putBack;
    const json from = game.Ask("screen-of Grid/Pieces/" + mover->name);
    const json to = game.Ask("screen-of Grid/Pieces/" + target->name);
    ASSERT_TRUE(from.contains("x")) << from.dump();
    ASSERT_TRUE(to.contains("x")) << to.dump();
    const float fx = from["x"], fy = from["y"], tx = to["x"], ty = to["y"];
    if (hand == Hand::Taps) {
      // The piece, then the one holding its home cell; a piece left home is placed by its one tap.
      ASSERT_EQ(game.Ask("tap " + std::to_string(fx) + " " + std::to_string(fy)), (json{{"ok", true}}));
      game.Ask("frames 3");
      if (mover != target) {
        ASSERT_EQ(game.Ask("tap " + std::to_string(tx) + " " + std::to_string(ty)), (json{{"ok", true}}));
      }
      game.Ask("frames 20");
      wins += CountLines(game.Ask("logs"), "game win!");
      continue;
    }
    ASSERT_EQ(game.Ask("down " + std::to_string(fx) + " " + std::to_string(fy)), (json{{"ok", true}}));
    game.Ask("frames 2");
    for (int i = 1; i <= 8 && mover != target; ++i) {
      const float k = i / 8.0f;
      game.Ask("move " + std::to_string(fx + (tx - fx) * k) + " " + std::to_string(fy + (ty - fy) * k));
      game.Ask("frames 1");
    }
    game.Ask("frames 3");
    game.Ask("up " + std::to_string(tx) + " " + std::to_string(ty));
    game.Ask("frames 20");
    wins += CountLines(game.Ask("logs"), "game win!");
  }
  if (leavesAPieceAtHome) {
    EXPECT_GT(putBack, 0) << "this seed was chosen for a piece the shuffle leaves home";
  }
  game.Ask("frames 30");
  wins += CountLines(game.Ask("logs"), "game win!");

  const std::vector<PieceState> end = ReadPieces(game);
  ASSERT_FALSE(end.empty());
  for (const PieceState& p : end) {
    EXPECT_TRUE(p.placed) << p.name;
    EXPECT_EQ(p.cell, p.home) << p.name;
  }
  EXPECT_LE(drags, static_cast<int>(end.size()) + 2);
  EXPECT_EQ(wins, 1);
  const json win = game.Ask("dump Canvas/WinScreen");
  ASSERT_TRUE(win.contains("roots")) << win.dump();
  EXPECT_EQ(win["roots"][0]["active"], true);
  const json top = game.Ask("dump Canvas/TopPanel");
  EXPECT_EQ(top["roots"][0]["active"], false);
  // Solved by hand: both hints are still there.
  const json group = game.Ask("dump Grid/Pieces");
  for (const json& c : group["roots"][0]["components"]) {
    if (c["type"] == "PuzzlesGroup") {
      EXPECT_EQ(c["fields"]["hintsCount"], 2);
    }
  }
  const json store = game.Ask("store");
  EXPECT_EQ(store["ints"]["LastLevelPlayed"], 0);
  EXPECT_EQ(store["ints"]["Restart"], 0);
  EXPECT_GT(store["ints"]["Money"].get<int>(), 0);
  // Entered with --scene 1, the level is played at difficulty 1 as from the menu, and recorded so.
  EXPECT_EQ(store["ints"]["LevelInfo0"], 1);
  EXPECT_EQ(store["ints"]["Money"], 30);

  // Solved the shortest way: the card shows the swaps used at par and three medals, kept as the best.
  int par = -1, swaps = -1;
  for (const json& c : group["roots"][0]["components"]) {
    if (c["type"] == "PuzzlesGroup") {
      par = c["fields"]["par"];
      swaps = c["fields"]["swapsMade"];
    }
  }
  EXPECT_EQ(swaps, par);
  EXPECT_EQ(store["ints"]["LevelMedals0_1"], 3);
  const json score = game.Ask("dump Canvas/WinScreen/Card/Score/ScoreText");
  EXPECT_NE(score.dump().find("\"" + std::to_string(par) + " SWAPS / PAR " + std::to_string(par) + "\""),
            std::string::npos)
      << score.dump().substr(0, 400);

  // The statistics count the win: one solve, its time as best and total, its swaps as the moves.
  EXPECT_EQ(store["ints"]["stats.swap.d1.solved"], 1);
  EXPECT_EQ(store["ints"]["stats.swap.d1.bestMoves"], swaps);
  EXPECT_EQ(store["ints"]["stats.swap.d1.totalMoves"], swaps);
  EXPECT_EQ(store["ints"]["stats.swap.d1.helps"], 0);
  EXPECT_EQ(store["ints"]["stats.swap.d1.streak"], 1);
  const int seconds = store["ints"]["stats.swap.d1.bestTime"];
  EXPECT_EQ(store["ints"]["stats.swap.d1.totalTime"], seconds);

  // And the menu's STATS panel shows them in the swap puzzle's EASY row, in the next run too.
  EXPECT_EQ(game.Ask("quit"), (json{{"ok", true}}));
  EXPECT_EQ(game.Finish(), 0);
  test::DriverProcess menu(JIGSWAP_BINARY, {"--headless", "--data-dir", dir.Path().string()});
  ASSERT_EQ(menu.Ask("frames 3")["scene"], 0);
  ASSERT_TRUE(menu.Ask("tap-object Canvas/Doors/StatsButton").contains("ok"));
  menu.Ask("frames 2");
  const std::string clock = std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") +
                            std::to_string(seconds % 60);
  const std::vector<std::string> cells = {"SWAP EASY", "1", clock, clock, std::to_string(swaps), std::to_string(swaps),
                                          "0", "1/1"};
  for (size_t i = 0; i < cells.size(); ++i) {
    const json cell = menu.Ask("dump Canvas/StatsPanel/Window/Row0/C" + std::to_string(i));
    ASSERT_TRUE(cell.contains("roots")) << cell.dump();
    EXPECT_EQ(cell["roots"][0]["activeInHierarchy"], true);
    EXPECT_NE(cell.dump().find("\"text\":\"" + cells[i] + "\""), std::string::npos) << i << " " << cell.dump();
  }
}

TEST(SwapEndToEnd, ALevelIsSolvedByDragsAloneThroughTheDriver) { SolveByHand(11, false, Hand::Drags); }

// Without dragging: a tap on a piece, a tap on the one holding its home cell.
TEST(SwapEndToEnd, ALevelIsSolvedByTapsAloneThroughTheDriver) { SolveByHand(11, false, Hand::Taps); }

// Seed 7 cuts triangles and leaves the last free upright piece on its own cell: once dropped back
// there (or tapped) it is placed, so the level is still won without a hint.
TEST(SwapEndToEnd, APieceTheShuffleLeftHomeIsPlacedByPuttingItBackDown) { SolveByHand(7, true, Hand::Drags); }
TEST(SwapEndToEnd, APieceTheShuffleLeftHomeIsPlacedByATap) { SolveByHand(7, true, Hand::Taps); }

// Keys alone: Tab to a piece and Enter selects it, Tab to the one holding its home cell and Enter swaps
// them; a piece the shuffle left home is placed by Enter on it.
TEST(SwapEndToEnd, ALevelIsSolvedWithKeysAlone) {
  test::TempDir dir;
  test::DriverProcess game(JIGSWAP_BINARY,
                           {"--headless", "--scene", "1", "--seed", "7", "--data-dir", dir.Path().string()},
                           dir.File("game.log"));
  ASSERT_TRUE(game.Running());
  ASSERT_EQ(game.Ask("frames 3")["scene"], 1);
  int moves = 0, putBack = 0;
  for (; moves < 40; ++moves) {
    const std::vector<PieceState> pieces = ReadPieces(game);
    ASSERT_FALSE(pieces.empty());
    const auto [mover, target] = NextMove(pieces);
    if (!mover) break;
    if (mover == target) ++putBack;
    // A piece the shuffle left home is placed by choosing it once.
    const std::vector<const PieceState*> choices =
        mover == target ? std::vector<const PieceState*>{mover} : std::vector<const PieceState*>{mover, target};
    for (const PieceState* choice : choices) {
      const std::string path = "Grid/Pieces/" + choice->name;
      if (test::FocusedPath(game) != path) {
        ASSERT_EQ(test::TabUntil(game, [&](const std::string& p) { return p == path; }), path);
      }
      test::PressKey(game, "Return");
    }
    game.Ask("frames 20");
  }
  EXPECT_GT(putBack, 0);
  game.Ask("frames 30");
  EXPECT_EQ(CountLines(game.Ask("logs"), "game win!"), 1);
  const std::vector<PieceState> end = ReadPieces(game);
  for (const PieceState& p : end) EXPECT_TRUE(p.placed) << p.name;
  const json win = game.Ask("dump Canvas/WinScreen");
  ASSERT_TRUE(win.contains("roots")) << win.dump();
  EXPECT_EQ(win["roots"][0]["active"], true);
  // Each key swap was counted as a drag swap is: solved at par.
  const json group = game.Ask("dump Grid/Pieces");
  for (const json& c : group["roots"][0]["components"]) {
    if (c["type"] == "PuzzlesGroup") {
      EXPECT_EQ(c["fields"]["swapsMade"], c["fields"]["par"]);
    }
  }
}

}  // namespace
}  // namespace jig
