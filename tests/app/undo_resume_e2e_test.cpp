// End to end: the undo history of a jigsaw outlives a SIGKILL. A scripted game (a join, a move of the
// group, placements) is played through the driver, the game killed, and --resume continues it: Ctrl+Z
// until nothing is left to undo gives the table as first scattered (positions to 1e-5, groups, tags),
// Ctrl+Shift+Z to the end gives the table as it was killed. For the classic jigsaw and an own photo.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "jigsaw/table/jigsaw_names.h"
#include "scenarios/driver_process.h"
#include "scenarios/jigsaw_driving.h"
#include "jigsaw/photo/photo_test_support.h"
#include "support/temp_dir.h"

namespace jig {
namespace {

using nlohmann::json;
using test::DrivenPiece;
using test::Pixel;
using test::WholeTable;

struct Mode {
  const char* name;
  std::vector<std::string> start;  // the arguments after --headless and before --data-dir
  int settleFrames;                // until the first scatter has landed and play is on
};
void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }

class Player {
 public:
  Player(test::DriverProcess& game, std::string root) : game(game), root(std::move(root)) {
    const json cameraDump = game.Ask("dump Main Camera");
    for (const json& c : cameraDump["roots"][0]["components"]) {
      if (c["type"] == "Camera") pixelsPerUnit = 1920.0f / (2 * c["fields"]["orthographicSize"].get<float>());
    }
  }

  // The loose pieces, front-most first.
  std::vector<DrivenPiece> Loose() {
    std::vector<DrivenPiece> pieces, loose;
    test::CollectPieces(game.Ask("dump " + root)["roots"][0], pieces);
    for (const DrivenPiece& p : pieces) {
      if (p.tag == kTagLoosePiece) loose.push_back(p);
    }
    std::sort(loose.begin(), loose.end(), [](const auto& a, const auto& b) { return a.position[2] < b.position[2]; });
    return loose;
  }
  json Attach() {
    const json dump = game.Ask("dump " + root);
    for (const json& c : dump["roots"][0]["components"]) {
      if (c["type"] == "AttachPieces") return c["fields"];
    }
    return {};
  }
  // Drags `piece` by a world offset, in a few moves.
  void DragBy(const DrivenPiece& piece, float dx, float dy) {
    const json at = game.Ask("screen-of " + piece.path);
    const float sx = at["x"], sy = at["y"];
    game.Ask("down " + Pixel(sx) + " " + Pixel(sy));
    game.Ask("frames 1");
    for (int step = 1; step <= 4; ++step) {
      game.Ask("move " + Pixel(sx + dx * pixelsPerUnit * step / 4) + " " + Pixel(sy - dy * pixelsPerUnit * step / 4));
      game.Ask("frames 1");
    }
    game.Ask("up " + Pixel(sx + dx * pixelsPerUnit) + " " + Pixel(sy - dy * pixelsPerUnit));
    game.Ask("frames 40");  // past any glide back inside
  }
  // The front-most loose piece's right-hand neighbour dropped beside it (they join), the pair moved,
  // then the front-most piece dragged home `placements` times.
  void PlayScript(int placements) {
    const json attach = Attach();
    const auto home = [&](const std::string& name) {
      const auto cell = PieceCellFromName(name);
      return attach["initialPiecePosArray"][cell->column][cell->row].get<std::vector<float>>();
    };
    std::vector<DrivenPiece> loose = Loose();
    ASSERT_FALSE(loose.empty());
    std::optional<DrivenPiece> left, right;
    // The dragged piece the front-most that has a loose left-hand neighbour, so the press takes it.
    for (const DrivenPiece& b : loose) {
      const auto cb = PieceCellFromName(b.name);
      for (const DrivenPiece& a : loose) {
        const auto ca = PieceCellFromName(a.name);
        if (!left && cb->row == ca->row && cb->column == ca->column + 1) {
          left = a;
          right = b;
        }
      }
    }
    ASSERT_TRUE(left && right);
    const std::vector<float> hl = home(left->name), hr = home(right->name);
    DragBy(*right, left->position[0] + hr[0] - hl[0] - right->position[0],
           left->position[1] + hr[1] - hl[1] - right->position[1]);
    const json joined = game.Ask("dump " + root + "/" + std::string(kGroupName) + "/" + left->name);
    ASSERT_TRUE(joined.contains("roots")) << "joined: " << joined.dump();
    const json& moved = joined["roots"][0];
    DragBy({moved["path"], moved["name"], moved["tag"], moved["position"].get<std::vector<float>>()}, 0.6f, -0.4f);
    for (int n = 0; n < placements; ++n) {
      loose = Loose();
      ASSERT_FALSE(loose.empty());
      ASSERT_TRUE(test::DragPieceHome(game, loose.front(), Attach(), pixelsPerUnit));
      game.Ask("frames 30");
    }
  }

  test::DriverProcess& game;
  const std::string root;
  float pixelsPerUnit = 0;
};

json History(test::DriverProcess& game) {
  const json dump = game.Ask("dump Controller");
  for (const json& c : dump["roots"][0]["components"]) {
    if (c["type"] == "TableHistory") return c["fields"];
  }
  return {};
}

// Presses `key` until the history has no `steps` left; the number of presses.
int PressUntilNone(test::DriverProcess& game, const std::string& key, const std::string& steps) {
  int presses = 0;
  for (; presses < 60 && History(game)[steps].get<int>() > 0; ++presses) {
    EXPECT_EQ(game.Ask("key " + key), json({{"ok", true}}));
    game.Ask("frames 2");
  }
  return presses;
}

std::string RootOf(test::DriverProcess& game) {
  const json dump = game.Ask("dump");
  for (const json& r : dump["roots"]) {
    if (r["tag"] == "MatrizPuzzle") return r["name"];
  }
  return "";
}

// True once no component of the scene has a table waiting to be written (the autosaver is idle).
bool SavesWritten(const json& node) {
  if (node.is_object()) {
    if (auto it = node.find("savesWritten"); it != node.end() && !it->get<bool>()) return false;
    for (const auto& item : node.items()) {
      if (!SavesWritten(item.value())) return false;
    }
  } else if (node.is_array()) {
    for (const json& item : node) {
      if (!SavesWritten(item)) return false;
    }
  }
  return true;
}

// Plays frames until the autosave has written everything handed to it: a loaded machine may take
// longer than any fixed number of frames.
void WaitForSaves(test::DriverProcess& game) {
  for (int tries = 0; tries < 500; ++tries) {
    game.Ask("frames 2");
    if (SavesWritten(game.Ask("dump"))) return;
  }
  ADD_FAILURE() << "the autosave never caught up";
}

class UndoAcrossResume : public ::testing::TestWithParam<Mode> {};

TEST_P(UndoAcrossResume, UndoGoesBackToTheFirstScatterAndRedoToTheKilledTable) {
  test::TempDir dir;
  std::vector<std::string> start{"--headless"};
  for (std::string a : GetParam().start) {
    if (a == "PHOTO") a = test::WritePhoto(dir, "photo.jpg", 900, 600);
    start.push_back(a);
  }
  start.insert(start.end(), {"--data-dir", dir.Path().string()});
  WholeTable first, last;
  int steps = 0;
  {
    test::DriverProcess game(JIGSWAP_BINARY, start, dir.File("game.log"));
    ASSERT_EQ(game.Ask("frames " + std::to_string(GetParam().settleFrames))["scene"], 2);
    Player player(game, RootOf(game));
    first = test::ReadWholeTable(game, player.root);
    ASSERT_FALSE(first.positions.empty());
    player.PlayScript(3);
    if (HasFatalFailure()) return;
    last = test::ReadWholeTable(game, player.root);
    steps = History(game)["undoSteps"];
    EXPECT_GE(steps, 5);
    WaitForSaves(game);  // the last drop's save written
    game.Kill();
  }
  test::DriverProcess resumed(JIGSWAP_BINARY, {"--headless", "--resume", "--data-dir", dir.Path().string()},
                              dir.File("resumed.log"));
  resumed.Ask("frames 5");
  const std::string root = RootOf(resumed);
  ASSERT_EQ(test::TableDifference(test::ReadWholeTable(resumed, root), last, 1e-5f), "");
  EXPECT_EQ(History(resumed)["undoSteps"], steps);

  EXPECT_EQ(PressUntilNone(resumed, "ctrl+z", "undoSteps"), steps);
  EXPECT_EQ(test::TableDifference(test::ReadWholeTable(resumed, root), first, 1e-5f), "");
  EXPECT_EQ(PressUntilNone(resumed, "ctrl+shift+z", "redoSteps"), steps);
  EXPECT_EQ(test::TableDifference(test::ReadWholeTable(resumed, root), last, 1e-5f), "");
  EXPECT_EQ(resumed.Ask("quit"), json({{"ok", true}}));
  EXPECT_EQ(resumed.Finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(JigsawModes, UndoAcrossResume,
                         ::testing::Values(Mode{"Classic", {"--jigsaw", "0", "--picture", "3", "--seed", "4"}, 90},
                                           Mode{"OwnPhoto", {"--photo", "PHOTO", "--pieces", "24", "--seed", "5"}, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace jig
