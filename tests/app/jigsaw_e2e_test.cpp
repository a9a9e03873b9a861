// End to end: the jigswap binary, headless, started straight into the 4-row jigsaw (--jigsaw 0) and
// solved through its driver by drags alone (read the pieces from `dump`, press on the front-most
// loose piece, glide to the screen point of its home, release) or by taps alone (tap the piece, tap
// its home); until the completion record is stored and the completion panel shows. And the demo: --jigsaw 3 --demo solves the 14-row puzzle by itself.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenarios/driver_process.h"
#include "scenarios/jigsaw_driving.h"
#include "scenes/jigsaw_table.h"
#include "support/temp_dir.h"

namespace jig {
namespace {

using nlohmann::json;

using test::CollectPieces;
using test::ComponentFields;
using test::DrivenPiece;
using test::Pixel;

enum class Hand { Drags, Taps };

// Plays the front-most loose piece home, again and again, until the puzzle is solved.
void SolveTheFourRowPuzzle(Hand hand) {
  test::TempDir dir;
  test::DriverProcess game(JIGSWAP_BINARY,
                           {"--headless", "--jigsaw", "0", "--seed", "5", "--data-dir", dir.Path().string()},
                           dir.File("game.log"));
  ASSERT_TRUE(game.Running());
  ASSERT_EQ(game.Ask("frames 90")["scene"], 2);  // past the shuffle and the controls' delay
  // World units to driver pixels: the camera's view is 2 × orthographicSize high on 1920 pixels.
  const float pixelsPerUnit = 1920.0f / (2 * jigsaw_layout::kCameraOrthographicSize);

  int moves = 0;
  bool solved = false;
  for (; moves < 40 && !solved; ++moves) {
    const json dump = game.Ask("dump Board3x4");
    ASSERT_TRUE(dump.contains("roots")) << dump.dump();
    const json& root = dump["roots"][0];
    const json* attach = ComponentFields(root, "AttachPieces");
    ASSERT_NE(attach, nullptr);
    std::vector<DrivenPiece> pieces;
    CollectPieces(root, pieces);
    ASSERT_EQ(pieces.size(), 12u);
    const std::vector<std::string> unplaced = (*attach)["unplacedPieces"];
    if (unplaced.empty()) {
      solved = true;
      break;
    }
    const DrivenPiece* front = nullptr;
    for (const DrivenPiece& p : pieces) {
      if (std::find(unplaced.begin(), unplaced.end(), p.path) == unplaced.end()) continue;
      if (!front || p.position[2] < front->position[2]) front = &p;
    }
    ASSERT_NE(front, nullptr);
    if (hand == Hand::Drags) {
      ASSERT_TRUE(test::DragPieceHome(game, *front, *attach, pixelsPerUnit)) << front->name;
    } else {
      ASSERT_TRUE(test::TapPieceHome(game, *front, *attach, pixelsPerUnit)) << front->name;
    }
  }
  ASSERT_TRUE(solved) << "after " << moves << " moves";
  EXPECT_LE(moves, 12);  // one move per piece at most: groups travel whole
  const json store = game.Ask("store");
  EXPECT_EQ(store["ints"]["puzzleCompleto0"], 1) << store.dump();
  const json panel = game.Ask("dump Canvas/PanelComplete");
  ASSERT_TRUE(panel.contains("roots")) << panel.dump();
  EXPECT_TRUE(panel["roots"][0]["activeInHierarchy"].get<bool>());
  EXPECT_EQ(game.Ask("quit"), json({{"ok", true}}));
  EXPECT_EQ(game.Finish(), 0);
}

TEST(JigsawTableEndToEnd, TheFourRowPuzzleIsSolvedByDragsAloneThroughTheDriver) { SolveTheFourRowPuzzle(Hand::Drags); }

// Without dragging: every press is released where it went down, with no move between.
TEST(JigsawTableEndToEnd, TheFourRowPuzzleIsSolvedByTapsAloneThroughTheDriver) { SolveTheFourRowPuzzle(Hand::Taps); }

struct DemoRun {
  int status = -1;
  std::string output;
};

DemoRun RunJigsawDemo(const std::string& arguments) {
  test::TempDir dir;
  const std::string out = dir.File("demo.txt");
  const std::string command = std::string("SDL_AUDIODRIVER=dummy '") + JIGSWAP_BINARY + "' --headless " + arguments +
                              " --data-dir '" + dir.Path().string() + "' > '" + out + "' 2>&1";
  DemoRun run;
  run.status = std::system(command.c_str());
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  run.output = text.str();
  return run;
}

TEST(JigsawTableEndToEnd, TheDemoSolvesAPuzzleByItself) {
  // Past the sorting tutorial's 30 s too: the 14-row puzzle takes the demo longer than that.
  const DemoRun run = RunJigsawDemo("--jigsaw 3 --seed 3 --demo 1");
  EXPECT_EQ(run.status, 0) << run.output.substr(0, 2000);
  EXPECT_NE(run.output.find("Demo: 1 of 1 jigsaws played"), std::string::npos);
}

TEST(JigsawTableEndToEnd, TheDemoPlaysPuzzlesInARowPastTheAdvertBetweenThem) {
  // The second puzzle of a run starts behind a full-screen advert, which the demo closes.
  const DemoRun run = RunJigsawDemo("--jigsaw 0 --seed 3 --demo 2");
  EXPECT_EQ(run.status, 0) << run.output.substr(0, 2000);
  EXPECT_NE(run.output.find("Demo: 2 of 2 jigsaws played"), std::string::npos) << run.output.substr(0, 2000);
}

}  // namespace
}  // namespace jig
