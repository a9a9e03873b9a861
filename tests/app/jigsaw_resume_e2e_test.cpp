// End to end: a classic puzzle is kept across a SIGKILL. The game is killed in play and again right
// after a drop, while its save is being written; --resume then shows the table of the last drop or
// of the one before (never a mix of two), in play, with the time played kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/sqlite_database.h"
#include "scenarios/driver_process.h"
#include "scenarios/jigsaw_driving.h"
#include "scenes/jigsaw_table.h"
#include "support/temp_dir.h"

namespace jig {
namespace {

using nlohmann::json;
using test::ComponentFields;
using test::DrivenPiece;
using test::TableView;

constexpr const char* kResumeRoot = "Board7x10";

// Drags the front-most loose piece home; false when none is left.
bool DragFrontClassicPieceHome(test::DriverProcess& game) {
  const json dump = game.Ask("dump " + std::string(kResumeRoot));
  if (!dump.contains("roots")) return false;
  const json& root = dump["roots"][0];
  const json* attach = ComponentFields(root, "AttachPieces");
  std::vector<DrivenPiece> pieces;
  test::CollectPieces(root, pieces);
  const std::vector<std::string> unplaced = (*attach)["unplacedPieces"];
  const DrivenPiece* front = nullptr;
  for (const DrivenPiece& p : pieces) {
    if (std::find(unplaced.begin(), unplaced.end(), p.path) == unplaced.end()) continue;
    if (!front || p.position[2] < front->position[2]) front = &p;
  }
  const float pixelsPerUnit = 1920.0f / (2 * jigsaw_layout::kCameraOrthographicSize);
  return front && test::DragPieceHome(game, *front, *attach, pixelsPerUnit);
}

double SavedClassicElapsed(const test::TempDir& dir) {
  SqliteDatabase db = SqliteDatabase::Open(dir.Path() / "photo_puzzles.db", {.create = false});
  SqliteStatement s = db.Prepare("SELECT elapsed FROM classic_puzzles");
  return s && s.Step() == SqliteStep::Row ? s.ColumnDouble(0) : -1;
}

TEST(JigsawResumeEndToEnd, AKilledGameContinuesTheClassicPuzzleAsItWasAtTheLastOrThePreviousDrop) {
  test::TempDir dir;
  const std::vector<std::string> resume{"--headless", "--resume", "--data-dir", dir.Path().string()};
  std::vector<TableView> tables;
  {
    test::DriverProcess game(JIGSWAP_BINARY,
                             {"--headless", "--jigsaw", "2", "--picture", "3", "--seed", "4", "--data-dir",
                              dir.Path().string()},
                             dir.File("game.log"));
    ASSERT_EQ(game.Ask("frames 90")["scene"], 2);
    tables.push_back(test::ReadTable(game, kResumeRoot));
    for (int drop = 0; drop < 3; ++drop) {
      ASSERT_TRUE(DragFrontClassicPieceHome(game));
      tables.push_back(test::ReadTable(game, kResumeRoot));
    }
    game.Ask("frames 600");  // ten seconds of looking, then killed in play
    game.Kill();
  }
  EXPECT_GT(SavedClassicElapsed(dir), 1.0);
  // The resumed game is killed again and again, each time a moment after a drop.
  for (int delayMs : {0, 1, 3, 8}) {
    SCOPED_TRACE("killed " + std::to_string(delayMs) + " ms after a drop");
    test::DriverProcess game(JIGSWAP_BINARY, resume, dir.File("resumed.log"));
    game.Ask("frames 5");
    const TableView now = test::ReadTable(game, kResumeRoot);
    ASSERT_TRUE(test::SameTable(now, tables.back()) || test::SameTable(now, tables[tables.size() - 2]))
        << now.placed.size() << " placed after resuming, " << tables.back().placed.size() << " at the last drop";
    tables.push_back(now);
    const json panel = game.Ask("dump Canvas/InGameArea/PanelInGame");
    ASSERT_TRUE(panel.contains("roots")) << panel.dump();
    EXPECT_TRUE(panel["roots"][0]["activeInHierarchy"].get<bool>());
    game.Ask("frames 40");  // past the delay before dragging
    ASSERT_TRUE(DragFrontClassicPieceHome(game));
    tables.push_back(test::ReadTable(game, kResumeRoot));
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    game.Kill();
  }
  test::DriverProcess last(JIGSWAP_BINARY, resume, dir.File("last.log"));
  last.Ask("frames 5");
  const TableView now = test::ReadTable(last, kResumeRoot);
  EXPECT_TRUE(test::SameTable(now, tables.back()) || test::SameTable(now, tables[tables.size() - 2]));
  EXPECT_GE(now.placed.size(), 3u);
  EXPECT_EQ(last.Ask("quit"), json({{"ok", true}}));
  EXPECT_EQ(last.Finish(), 0);
}

}  // namespace
}  // namespace jig
