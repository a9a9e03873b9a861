// End to end: the classic jigsaw as a player meets it, through the headless driver. From the main
// menu's JIGSAW door: play, the first pack, picture 0, difficulty 0, start; every loose piece is
// dragged to its solved place (read from AttachPieces in `dump`) until the completion panel shows
// its text; back on the main panel the picture's border and the selection ticks show the record.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenarios/driver_process.h"
#include "scenes/jigsaw_table.h"
#include "support/temp_dir.h"

namespace jig {
namespace {

using nlohmann::json;

// The world point on the 1080 x 1920 driver screen, through the table's orthographic camera.
std::pair<float, float> ScreenOf(float x, float y) {
  const float ppu = 960.0f / jigsaw_layout::kCameraOrthographicSize;
  return {540 + (x - jigsaw_layout::kCameraPosition.x) * ppu, 960 - (y - jigsaw_layout::kCameraPosition.y) * ppu};
}

const json* Component(const json& object, const std::string& type) {
  for (const json& c : object["components"]) {
    if (c["type"] == type) return &c;
  }
  return nullptr;
}

struct Loose {
  std::string name;
  std::vector<float> position;
};

// Loose pieces anywhere under the root (alone or in a group).
void CollectLoose(const json& object, std::vector<Loose>& out) {
  for (const json& child : object["children"]) {
    if (child["tag"] == "PiezaPuzzle") out.push_back({child["name"], child["position"].get<std::vector<float>>()});
    CollectLoose(child, out);
  }
}

// "Piece_<row>x<col>" -> row, column.
std::optional<std::pair<int, int>> Cell(const std::string& name) {
  const size_t bar = name.rfind('_'), x = name.rfind('x');
  if (bar == std::string::npos || x == std::string::npos || x < bar) return std::nullopt;
  return std::pair{std::stoi(name.substr(bar + 1, x - bar - 1)), std::stoi(name.substr(x + 1))};
}

bool Active(test::DriverProcess& game, const std::string& path) {
  const json d = game.Ask("dump " + path);
  return d.contains("roots") && d["roots"][0]["activeInHierarchy"] == true;
}

void Tap(test::DriverProcess& game, const std::string& path, int frames = 3) {
  const json a = game.Ask("tap-object " + path);
  ASSERT_EQ(a["ok"], true) << path << ": " << a.dump();
  game.Ask("frames " + std::to_string(frames));
}

TEST(JigsawEndToEnd, APictureIsSolvedByDragsAndItsRecordShowsOnTheButtons) {
  test::TempDir dir;
  test::DriverProcess game(JIGSWAP_BINARY,
                           {"--headless", "--scene", "0", "--seed", "5", "--data-dir", dir.Path().string()},
                           dir.File("game.log"));
  ASSERT_TRUE(game.Running());
  game.Ask("frames 3");
  Tap(game, "Canvas/Doors/JigsawButton");
  ASSERT_EQ(game.Ask("frames 2")["scene"], 2);

  Tap(game, "Canvas/PanelMain/PlayButton", 30);
  ASSERT_TRUE(Active(game, "Canvas/PanelMain/PackList/Content/Pack1"));
  Tap(game, "Canvas/PanelMain/PackList/Content/Pack1/Picture0");
  ASSERT_TRUE(Active(game, "Canvas/PanelSelection"));
  Tap(game, "Canvas/PanelSelection/Difficulty0");
  ASSERT_TRUE(Active(game, "Canvas/PanelPreGame"));
  // Back on the preview returns to the difficulty choice, not the pack list.
  Tap(game, "Canvas/PanelPreGame/BackButton");
  ASSERT_TRUE(Active(game, "Canvas/PanelSelection"));
  Tap(game, "Canvas/PanelSelection/Difficulty0");
  ASSERT_TRUE(Active(game, "Canvas/PanelPreGame"));
  Tap(game, "Canvas/PanelPreGame/StartButton", 60);
  ASSERT_TRUE(Active(game, "Canvas/InGameArea/PanelInGame"));

  const std::string root = "Board3x4";
  int drags = 0;
  for (; drags < 30; ++drags) {
    const json dump = game.Ask("dump " + root);
    ASSERT_TRUE(dump.contains("roots")) << dump.dump();
    const json& board = dump["roots"][0];
    const json* attach = Component(board, "AttachPieces");
    ASSERT_NE(attach, nullptr);
    const json& homes = (*attach)["fields"]["initialPiecePosArray"];
    std::vector<Loose> loose;
    CollectLoose(board, loose);
    if (loose.empty()) break;
    // The piece nearest the camera is the one a press at its centre picks.
    const Loose* top = &loose[0];
    for (const Loose& l : loose) {
      if (l.position[2] < top->position[2]) top = &l;
    }
    const auto cell = Cell(top->name);
    ASSERT_TRUE(cell) << top->name;
    const json& home = homes[static_cast<size_t>(cell->second)][static_cast<size_t>(cell->first)];
    const auto [fx, fy] = ScreenOf(top->position[0], top->position[1]);
    const auto [tx, ty] = ScreenOf(home[0].get<float>(), home[1].get<float>());
    ASSERT_EQ(game.Ask("down " + std::to_string(fx) + " " + std::to_string(fy)), (json{{"ok", true}}));
    game.Ask("frames 2");
    for (int i = 1; i <= 8; ++i) {
      const float k = i / 8.0f;
      game.Ask("move " + std::to_string(fx + (tx - fx) * k) + " " + std::to_string(fy + (ty - fy) * k));
      game.Ask("frames 1");
    }
    game.Ask("up " + std::to_string(tx) + " " + std::to_string(ty));
    game.Ask("frames 3");
  }
  EXPECT_LE(drags, 12);
  game.Ask("frames 5");
  ASSERT_TRUE(Active(game, "Canvas/PanelComplete"));
  const json info = game.Ask("dump Canvas/PanelComplete/Card/CompleteInfo");
  const std::string text = Component(info["roots"][0], "Text")->at("fields")["text"];
  // The difficulty by its name, the time, and the best of that difficulty (this first solve).
  EXPECT_TRUE(std::regex_match(text, std::regex("EASY\n\nTime: ([0-9]+:[0-9]{2})\nBEST \\1"))) << text;
  EXPECT_FALSE(Active(game, "Canvas/PanelComplete/Card/Reward")) << "a puzzle that pays nothing shows no coins";
  EXPECT_EQ(game.Ask("store")["ints"]["stats.jigsaw.d0.solved"], 1);
  EXPECT_EQ(game.Ask("store")["ints"]["puzzleCompleto0"], 1);

  Tap(game, "Canvas/PanelComplete/Card/BackButton");
  EXPECT_TRUE(Active(game, "Canvas/PanelMain"));
  const json gone = game.Ask("dump " + root);  // the puzzle is gone; only the hidden template may answer
  EXPECT_TRUE(gone.contains("error") || gone["roots"][0]["activeInHierarchy"] == false) << gone.dump().substr(0, 300);
  const json border = game.Ask("dump Canvas/PanelMain/PackList/Content/Pack1/Picture0");
  const std::vector<float> colour = Component(border["roots"][0], "Image")->at("fields")["color"];
  EXPECT_NEAR(colour[0], 0.73f, 1e-4);
  EXPECT_NEAR(colour[1], 1.0f, 1e-4);
  EXPECT_NEAR(colour[2], 0.79f, 1e-4);

  Tap(game, "Canvas/PanelMain/PackList/Content/Pack1/Picture0");
  for (int d = 0; d < 5; ++d) {
    const json tick = game.Ask("dump Canvas/PanelSelection/Difficulty" + std::to_string(d) + "/Tick");
    EXPECT_EQ(Component(tick["roots"][0], "Image")->at("enabled"), d == 0) << d;
  }
}

}  // namespace
}  // namespace jig
