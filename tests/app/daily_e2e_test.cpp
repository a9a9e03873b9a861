// The daily puzzle through the jigswap binary's driver, with the local date fixed by --date: the
// same puzzle (game, picture, difficulty, cut) in two fresh data folders whatever the game's own
// seed; a swap daily and a classic jigsaw daily continued after a restart; the calendar's marks,
// the coins and the streak after a solve.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/assets.h"
#include "engine/io/sqlite_database.h"
#include "jigsaw/table/difficulty.h"
#include "scenarios/driver_process.h"
#include "scenarios/jigsaw_driving.h"
#include "scenarios/swap_player.h"
#include "scenes/daily_window.h"
#include "scenes/jigsaw_table.h"
#include "scenes/menu_scene.h"
#include "shared/daily_puzzle.h"
#include "shared/local_day.h"
#include "support/temp_dir.h"
#include "swap/level_core.h"

namespace jig {
namespace {

using nlohmann::json;
using test::Player;

// The first day from 2027-01-01 on whose daily is a puzzle of `game` (and the day before's too, when
// `dayBeforeToo`).
DailyPuzzle FirstDailyOf(DailyGame game, bool dayBeforeToo = false) {
  const int pictures = static_cast<int>(BuiltInPictures(Assets()).size());
  for (int day = LocalDay::FromCivil(2027, 1, 1);; ++day) {
    const DailyPuzzle daily = DailyPuzzle::For(day, pictures).value();
    if (daily.game == game && (!dayBeforeToo || DailyPuzzle::For(day - 1, pictures)->game == game)) return daily;
  }
}

std::vector<std::string> GameArgs(const test::TempDir& dir, const DailyPuzzle& daily, int seed) {
  return {"--headless", "--data-dir",        dir.Path().string(), "--date", LocalDay::Format(daily.day),
          "--seed",     std::to_string(seed)};
}

std::string BoardOf(const DailyPuzzle& daily) {
  const Difficulty& d = kDifficulties[static_cast<size_t>(daily.difficulty)];
  return "Board" + std::to_string(d.columns) + "x" + std::to_string(d.rows);
}

void OpenDailyWindow(Player& player) {
  player.Ask("frames 3");
  player.Tap(menu::kDailyButton);
  ASSERT_TRUE(player.Object(daily_window::kRoot).value("activeInHierarchy", false));
}

// The log line the calendar writes when it opens a daily: what it chose.
std::string ChoiceLogged(Player& player) {
  const json logs = player.Ask("logs");
  for (const json& line : logs["lines"]) {
    const std::string text = line["text"];
    if (text.rfind("Daily ", 0) == 0 && text.find(" cut ") != std::string::npos) return text;
  }
  return "<no daily chosen>";
}

// The mark on the calendar's cell `n` (30: today, 29: yesterday, ...): "none", or its sprite's name.
std::string CellMark(Player& player, int n = 30) {
  const json mark = player.Object(std::string(daily_window::kDays) + "/Day" + std::to_string(n) + "/Mark");
  if (!mark.value("activeInHierarchy", false)) return "none";
  const json* image = test::ComponentOf(mark, "Image");
  const std::string sprite =
      image && (*image)["fields"]["sprite"].is_string() ? (*image)["fields"]["sprite"].get<std::string>() : "?";
  return sprite.substr(sprite.rfind('/') + 1);  // "Sprites/play": "play"
}

std::vector<std::pair<std::string, std::string>> SwapLayout(Player& player) {
  std::vector<std::pair<std::string, std::string>> cells;
  for (const Player::Piece& p : player.Pieces()) cells.emplace_back(p.path, p.home.dump() + "@" + p.cell.dump());
  std::sort(cells.begin(), cells.end());
  return cells;
}

TEST(DailyEndToEnd, TwoFreshDataFoldersGetTheSamePuzzleOnADate) {
  for (const DailyGame game : {DailyGame::Swap, DailyGame::Jigsaw}) {
    const DailyPuzzle daily = FirstDailyOf(game);
    SCOPED_TRACE(LocalDay::Format(daily.day));
    std::vector<std::string> choices, layouts;
    for (const int seed : {1, 2}) {  // the game's own seed has no say in the daily
      test::TempDir dir;
      test::DriverProcess process(JIGSWAP_BINARY, GameArgs(dir, daily, seed));
      Player player(process);
      player.Ask("frames 3");
      EXPECT_EQ(player.TextOf(std::string(menu::kDailyButton) + "/Label"), "DAILY");
      EXPECT_FALSE(player.Object(std::string(menu::kDailyButton) + "/Solved").value("activeInHierarchy", true));
      OpenDailyWindow(player);
      EXPECT_EQ(player.TextOf("Canvas/DailyWindow/Window/Date"), "TODAY");
      player.Tap(daily_window::kPlayButton);
      player.Ask("frames 90");
      choices.push_back(ChoiceLogged(player));
      if (game == DailyGame::Swap) {
        ASSERT_EQ(player.Scene(), 1);
        EXPECT_EQ(player.TextOf("Canvas/TopPanel/LevelText"), "DAILY " + LocalDay::Format(daily.day));
        const Vec2i grid = LevelCore::GridSizeFor(daily.difficulty);
        const auto layout = SwapLayout(player);
        EXPECT_EQ(layout.size(), static_cast<size_t>(grid.x * grid.y));
        const json pictureObject = player.Object("Grid/Picture");
        const json* picture = test::ComponentOf(pictureObject, "SpriteRenderer");
        ASSERT_TRUE(picture);
        std::string text = (*picture)["fields"]["sprite"].get<std::string>() + ";";
        EXPECT_EQ(text.rfind("PuzzleImages/", 0), 0u) << text;  // one of the built-in pictures
        for (const auto& [path, cell] : layout) text += path + "=" + cell + ";";
        layouts.push_back(text);
      } else {
        ASSERT_EQ(player.Scene(), 2);
        const test::TableView table = test::ReadTable(process, BoardOf(daily));
        const Difficulty& d = kDifficulties[static_cast<size_t>(daily.difficulty)];
        EXPECT_EQ(table.loose.size(), static_cast<size_t>(d.rows * d.columns));
        std::string text;
        for (const auto& [name, at] : table.loose)
          text += name + "=" + std::to_string(at[0]) + "," + std::to_string(at[1]) + ";";
        layouts.push_back(text);
      }
    }
    EXPECT_NE(choices[0].find(LocalDay::Format(daily.day)), std::string::npos) << choices[0];
    EXPECT_EQ(choices[0], choices[1]);
    EXPECT_EQ(layouts[0], layouts[1]);
  }
}

TEST(DailyEndToEnd, ASwapDailyContinuesAfterARestartAndItsSolvePaysAndRaisesTheStreakOnce) {
  const DailyPuzzle daily = FirstDailyOf(DailyGame::Swap, true);
  const std::string date = LocalDay::Format(daily.day);
  test::TempDir dir;
  std::vector<std::pair<std::string, std::string>> left;
  {
    test::DriverProcess process(JIGSWAP_BINARY, GameArgs(dir, daily, 1));
    Player player(process);
    OpenDailyWindow(player);
    EXPECT_EQ(CellMark(player), "none");       // today, not played yet
    EXPECT_EQ(CellMark(player, 29), "close");  // yesterday's, missed
    EXPECT_EQ(player.TextOf(std::string(daily_window::kPlayButton) + "/Label"), "PLAY");
    player.Tap(daily_window::kPlayButton);
    player.Ask("frames 60");
    ASSERT_EQ(player.Scene(), 1);
    ASSERT_EQ(player.Solve(2), 2);
    left = SwapLayout(player);
    EXPECT_EQ(player.Ask("store")["strings"].value("daily." + date + ".swap", "").rfind("s1;2;0;2;", 0), 0u);
    process.Kill();  // no goodbye: the last swap must already be kept
  }
  test::DriverProcess process(JIGSWAP_BINARY, GameArgs(dir, daily, 2));
  Player player(process);
  player.Ask("ads fill off");  // no advert over the win card
  OpenDailyWindow(player);
  EXPECT_EQ(CellMark(player), "play");
  EXPECT_EQ(player.TextOf("Canvas/DailyWindow/Window/State"), "PLAYED");
  EXPECT_EQ(player.TextOf(std::string(daily_window::kPlayButton) + "/Label"), "CONTINUE");
  player.Tap(daily_window::kPlayButton);
  player.Ask("frames 60");
  EXPECT_EQ(SwapLayout(player), left);
  player.Solve();
  player.Ask("frames 12");
  ASSERT_TRUE(player.Object("Canvas/WinScreen").value("activeInHierarchy", false));
  EXPECT_EQ(player.TextOf("Canvas/WinScreen/Card/Reward/RewardText"), "+" + std::to_string(daily.Coins()));

  const json store = player.Ask("store");
  const json& ints = store["ints"];
  EXPECT_EQ(ints.value("Money", -1), daily.Coins());
  EXPECT_EQ(ints.value("daily." + date, -1), 2);
  EXPECT_FALSE(store["strings"].contains("daily." + date + ".swap"));  // solved: nothing left to continue
  EXPECT_FALSE(ints.contains("LevelInfo0"));                           // a daily is no level
  EXPECT_EQ(ints.value("stats.daily.all.solved", -1), 1);
  EXPECT_EQ(ints.value("stats.daily.all.streak", -1), 1);

  // NEXT after a daily is the menu: today is solved; playing it again pays again, the streak stays.
  player.Ask("frames 90");
  player.Tap("Canvas/WinScreen/Card/NextButton");
  player.Ask("frames 5");
  ASSERT_EQ(player.Scene(), 0);
  EXPECT_TRUE(player.Object(std::string(menu::kDailyButton) + "/Solved").value("activeInHierarchy", false));
  // STATS counts it on the dailies' row (after the swap puzzle's three), streak 1 of best 1.
  player.Tap(menu::kStatsButton);
  EXPECT_EQ(player.TextOf("Canvas/StatsPanel/Window/Row3/C0"), "DAILY");
  EXPECT_EQ(player.TextOf("Canvas/StatsPanel/Window/Row3/C1"), "1");
  EXPECT_EQ(player.TextOf("Canvas/StatsPanel/Window/Row3/C7"), "1/1");
  EXPECT_EQ(player.TextOf("Canvas/StatsPanel/Window/Row0/C1"), "0");  // no swap level was solved
  player.Tap("Canvas/StatsPanel/Window/CloseButton");
  OpenDailyWindow(player);
  EXPECT_EQ(CellMark(player), "checkmark");
  EXPECT_EQ(player.TextOf("Canvas/DailyWindow/Window/Streak"), "STREAK 1 \xC2\xB7 BEST 1");
  EXPECT_EQ(player.TextOf(std::string(daily_window::kPlayButton) + "/Label"), "PLAY AGAIN");
  player.Tap(daily_window::kPlayButton);
  player.Ask("frames 60");
  player.Solve();
  player.Ask("frames 12");
  const json again = player.Ask("store")["ints"];
  EXPECT_EQ(again.value("stats.daily.all.solved", -1), 2);
  EXPECT_EQ(again.value("stats.daily.all.streak", -1), 1);
  EXPECT_EQ(again.value("Money", -1), 2 * daily.Coins());

  // Yesterday's daily, played from the calendar today: solved, but no day of the streak.
  player.Ask("frames 90");
  player.Tap("Canvas/WinScreen/Card/NextButton");
  player.Ask("frames 5");
  OpenDailyWindow(player);
  player.Tap(std::string(daily_window::kDays) + "/Day29");
  EXPECT_EQ(player.TextOf("Canvas/DailyWindow/Window/State"), "MISSED");
  player.Ask("logs");  // what came before
  player.Tap(daily_window::kPlayButton);
  player.Ask("frames 60");
  EXPECT_EQ(ChoiceLogged(player).rfind("Daily " + LocalDay::Format(daily.day - 1) + ": swap", 0), 0u);
  ASSERT_EQ(player.Scene(), 1);
  player.Solve();
  player.Ask("frames 12");
  const json late = player.Ask("store")["ints"];
  EXPECT_EQ(late.value("daily." + LocalDay::Format(daily.day - 1), -1), 2);
  EXPECT_EQ(late.value("stats.daily.all.solved", -1), 3);
  EXPECT_EQ(late.value("stats.daily.all.streak", -1), 1);
}

TEST(DailyEndToEnd, AJigsawDailyKeepsItsOwnSaveAndContinuesAfterARestart) {
  const DailyPuzzle daily = FirstDailyOf(DailyGame::Jigsaw);
  test::TempDir dir;
  test::TableView left;
  {
    test::DriverProcess process(JIGSWAP_BINARY, GameArgs(dir, daily, 1));
    Player player(process);
    OpenDailyWindow(player);
    player.Tap(daily_window::kPlayButton);
    player.Ask("frames 90");
    ASSERT_EQ(player.Scene(), 2);
    const json root = player.Object(BoardOf(daily));
    std::vector<test::DrivenPiece> pieces;
    test::CollectPieces(root, pieces);
    ASSERT_FALSE(pieces.empty());
    // The piece in front of all the others: nothing lies over it to catch the press.
    const auto front = std::min_element(pieces.begin(), pieces.end(),
                                        [](const auto& a, const auto& b) { return a.position[2] < b.position[2]; });
    const float pixelsPerUnit = 1920.0f / (2 * jigsaw_layout::kCameraOrthographicSize);
    ASSERT_TRUE(test::DragPieceHome(process, *front, *test::ComponentFields(root, "AttachPieces"), pixelsPerUnit));
    player.Ask("frames 30");
    left = test::ReadTable(process, BoardOf(daily));
    EXPECT_EQ(left.placed.size(), 1u);
    process.Kill();
  }
  {
    // The save is the daily's own, not the classic puzzle of the same picture.
    SqliteDatabase db = SqliteDatabase::Open(dir.Path() / "photo_puzzles.db", {.create = false});
    SqliteStatement s = db.Prepare("SELECT source, picture FROM classic_puzzles");
    ASSERT_TRUE(s && s.Step() == SqliteStep::Row);
    EXPECT_EQ(s.ColumnText(0), "daily:" + LocalDay::Format(daily.day));
    EXPECT_EQ(s.ColumnInt64(1), daily.picture);
  }
  {
    test::DriverProcess process(JIGSWAP_BINARY, GameArgs(dir, daily, 2));
    Player player(process);
    OpenDailyWindow(player);
    EXPECT_EQ(CellMark(player), "play");
    player.Tap(daily_window::kPlayButton);
    player.Ask("frames 10");
    ASSERT_EQ(player.Scene(), 2);
    EXPECT_TRUE(test::SameTable(test::ReadTable(process, BoardOf(daily)), left));
  }
  // --resume continues it too, as the puzzle played last.
  std::vector<std::string> resume = GameArgs(dir, daily, 3);
  resume.push_back("--resume");
  test::DriverProcess process(JIGSWAP_BINARY, resume);
  ASSERT_EQ(process.Ask("frames 10")["scene"], 2);
  EXPECT_TRUE(test::SameTable(test::ReadTable(process, BoardOf(daily)), left));
}

// Drags the front-most loose piece of the daily's board home; false when none is left.
bool DragFrontPieceHome(test::DriverProcess& game, const DailyPuzzle& daily) {
  const json dump = game.Ask("dump " + BoardOf(daily));
  if (!dump.contains("roots")) return false;
  const json& root = dump["roots"][0];
  const json* attach = test::ComponentFields(root, "AttachPieces");
  const std::vector<std::string> unplaced = (*attach)["unplacedPieces"];
  std::vector<test::DrivenPiece> pieces;
  test::CollectPieces(root, pieces);
  const test::DrivenPiece* front = nullptr;
  for (const test::DrivenPiece& p : pieces) {
    if (std::find(unplaced.begin(), unplaced.end(), p.path) == unplaced.end()) continue;
    if (!front || p.position[2] < front->position[2]) front = &p;
  }
  const float pixelsPerUnit = 1920.0f / (2 * jigsaw_layout::kCameraOrthographicSize);
  return front && test::DragPieceHome(game, *front, *attach, pixelsPerUnit);
}

TEST(DailyEndToEnd, ASolvedJigsawDailyPaysMarksTheDayAndGoesBackToTheMenu) {
  // The first jigsaw daily of the smallest difficulty: 12 pieces to put home.
  const int pictures = static_cast<int>(BuiltInPictures(Assets()).size());
  int day = LocalDay::FromCivil(2027, 1, 1);
  while (DailyPuzzle::For(day, pictures)->game != DailyGame::Jigsaw || DailyPuzzle::For(day, pictures)->difficulty != 0)
    ++day;
  const DailyPuzzle daily = *DailyPuzzle::For(day, pictures);
  const std::string date = LocalDay::Format(day);
  test::TempDir dir;
  test::DriverProcess process(JIGSWAP_BINARY, GameArgs(dir, daily, 1));
  Player player(process);
  player.Ask("ads fill off");
  OpenDailyWindow(player);
  player.Tap(daily_window::kPlayButton);
  player.Ask("frames 90");
  ASSERT_EQ(player.Scene(), 2);
  for (int drag = 0; drag < 40 && DragFrontPieceHome(process, daily); ++drag) player.Ask("frames 10");
  player.Ask("frames 60");
  ASSERT_TRUE(player.Object("Canvas/PanelComplete").value("activeInHierarchy", false));
  EXPECT_EQ(player.TextOf("Canvas/PanelComplete/Card/CompleteInfo").rfind("DAILY EASY  +30\n", 0), 0u)
      << player.TextOf("Canvas/PanelComplete/Card/CompleteInfo");

  const json ints = player.Ask("store")["ints"];
  EXPECT_EQ(ints.value("Money", -1), daily.Coins());
  EXPECT_EQ(ints.value("daily." + date, -1), 2);
  EXPECT_EQ(ints.value("stats.daily.all.solved", -1), 1);
  EXPECT_EQ(ints.value("stats.daily.all.streak", -1), 1);
  EXPECT_FALSE(ints.contains("stats.jigsaw.d0.solved"));  // counted once, on the dailies' line

  player.Tap("Canvas/PanelComplete/Card/BackButton");
  player.Ask("frames 5");
  ASSERT_EQ(player.Scene(), 0);
  OpenDailyWindow(player);
  EXPECT_EQ(CellMark(player), "checkmark");
  SqliteDatabase db = SqliteDatabase::Open(dir.Path() / "photo_puzzles.db", {.create = false});
  SqliteStatement s = db.Prepare("SELECT COUNT(*) FROM classic_puzzles");
  ASSERT_TRUE(s && s.Step() == SqliteStep::Row);
  EXPECT_EQ(s.ColumnInt64(0), 0);  // finished: nothing left to continue
}

}  // namespace
}  // namespace jig
