// End to end: the jigswap binary, headless, started with --photo on a 24-piece cut and solved
// through its driver by drags alone (read the pieces from `dump`, press on the front-most loose
// piece, glide to the screen point of its home, release) until the completion card shows; the
// finished puzzle's save is gone, so --resume then has nothing to continue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/image_codec.h"
#include "jigsaw/table/jigsaw_names.h"
#include "scenarios/driver_process.h"
#include "scenarios/jigsaw_driving.h"
#include "scenarios/key_driving.h"
#include "support/temp_dir.h"

namespace jig {
namespace {

using nlohmann::json;

using test::CollectPieces;
using test::ComponentFields;
using test::DrivenPiece;
using test::Pixel;

std::string WritePhoto(const test::TempDir& dir) {
  Texture t(900, 600);
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 900; ++x) t.SetPixel(x, y, {static_cast<uint8_t>(x / 4), static_cast<uint8_t>(y / 3), 90, 255});
  }
  const std::vector<uint8_t> bytes = *EncodeJpeg(t, 90);
  FILE* f = std::fopen(dir.File("photo.jpg").c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return dir.File("photo.jpg");
}

// The command line of a 24-piece puzzle of `photo`, cut the same way every run.
std::vector<std::string> TwentyFourPieces(const test::TempDir& dir, const std::string& photo) {
  return {"--headless", "--photo", photo, "--pieces", "24", "--seed", "5", "--data-dir", dir.Path().string()};
}

TEST(PhotoEndToEnd, ATwentyFourPiecePhotoIsSolvedByDragsThroughTheDriver) {
  test::TempDir dir;
  const std::string photo = WritePhoto(dir);
  test::DriverProcess game(JIGSWAP_BINARY, TwentyFourPieces(dir, photo), dir.File("game.log"));
  ASSERT_TRUE(game.Running());
  ASSERT_EQ(game.Ask("frames 10")["scene"], 2);
  const json cameraDump = game.Ask("dump Main Camera");
  const json* camera = ComponentFields(cameraDump["roots"][0], "Camera");
  ASSERT_NE(camera, nullptr) << cameraDump.dump();
  const float pixelsPerUnit = 1920.0f / (2 * (*camera)["orthographicSize"].get<float>());

  int drags = 0;
  bool solved = false;
  std::string root;
  for (; drags < 40 && !solved; ++drags) {
    const json all = game.Ask("dump");
    for (const json& r : all["roots"]) {
      if (r["tag"] == "MatrizPuzzle") root = r["name"];
    }
    ASSERT_EQ(root, "Board6x4");
    const json dump = game.Ask("dump " + root);
    const json& rootObject = dump["roots"][0];
    const json* attach = ComponentFields(rootObject, "AttachPieces");
    ASSERT_NE(attach, nullptr);
    const std::vector<std::string> unplaced = (*attach)["unplacedPieces"];
    if (unplaced.empty()) {
      solved = true;
      break;
    }
    std::vector<DrivenPiece> pieces;
    CollectPieces(rootObject, pieces);
    const DrivenPiece* front = nullptr;
    for (const DrivenPiece& p : pieces) {
      if (p.tag != "PiezaPuzzle") continue;
      if (!front || p.position[2] < front->position[2]) front = &p;
    }
    ASSERT_NE(front, nullptr);
    ASSERT_TRUE(test::DragPieceHome(game, *front, *attach, pixelsPerUnit)) << front->name;
  }
  ASSERT_TRUE(solved) << "after " << drags << " drags";
  EXPECT_LE(drags, 24);
  const json panel = game.Ask("dump Canvas/PhotoComplete");
  ASSERT_TRUE(panel.contains("roots")) << panel.dump();
  EXPECT_TRUE(panel["roots"][0]["activeInHierarchy"].get<bool>());
  const json info = game.Ask("dump Canvas/PhotoComplete/Card/CompleteInfo");
  const json* text = ComponentFields(info["roots"][0], "Text");
  ASSERT_NE(text, nullptr);
  // The piece count, the time as a clock shows it, and the best of 24-piece photos: this one, the first.
  const std::string card = (*text)["text"].get<std::string>();
  EXPECT_TRUE(std::regex_match(card, std::regex("24 pieces\n\nTime: ([0-9]+:[0-9]{2})\nBEST \\1"))) << card;
  EXPECT_EQ(game.Ask("quit"), json({{"ok", true}}));
  EXPECT_EQ(game.Finish(), 0);

  // Nothing left to continue: the finished puzzle's save was removed.
  test::DriverProcess again(JIGSWAP_BINARY, {"--headless", "--resume", "--data-dir", dir.Path().string()},
                            dir.File("game2.log"));
  again.Ask("frames 5");
  const json message = again.Ask("dump Canvas/PhotoMessage");
  ASSERT_TRUE(message.contains("roots")) << message.dump();
  EXPECT_TRUE(message["roots"][0]["activeInHierarchy"].get<bool>());
  EXPECT_EQ(again.Ask("quit"), json({{"ok", true}}));
  EXPECT_EQ(again.Finish(), 0);
}

// Keys alone: Tab to a loose piece, Enter lifts it (with its group), the arrow keys steer it to its
// home in steps of the size the table reports (Shift: six at once), Enter drops it and it snaps.
TEST(PhotoEndToEnd, ATwentyFourPiecePhotoIsSolvedWithKeysAlone) {
  test::TempDir dir;
  const std::string photo = WritePhoto(dir);
  test::DriverProcess game(JIGSWAP_BINARY, TwentyFourPieces(dir, photo), dir.File("game.log"));
  ASSERT_TRUE(game.Running());
  ASSERT_EQ(game.Ask("frames 10")["scene"], 2);
  const json controller = game.Ask("dump Controller");
  const json* focus = ComponentFields(controller["roots"][0], "PieceFocus");
  ASSERT_NE(focus, nullptr) << controller.dump().substr(0, 300);
  const float step = (*focus)["stepLength"];
  ASSERT_GT(step, 0);
  constexpr int kLarge = 6;

  bool solved = false;
  int lifts = 0;
  for (; lifts < 40 && !solved; ++lifts) {
    const json dump = game.Ask("dump Board6x4");
    ASSERT_TRUE(dump.contains("roots")) << dump.dump().substr(0, 300);
    const json& rootObject = dump["roots"][0];
    const json* attach = ComponentFields(rootObject, "AttachPieces");
    ASSERT_NE(attach, nullptr);
    if ((*attach)["unplacedPieces"].empty()) {
      solved = true;
      break;
    }
    std::vector<DrivenPiece> pieces;
    CollectPieces(rootObject, pieces);
    std::map<std::string, DrivenPiece> loose;
    for (const DrivenPiece& p : pieces) {
      if (p.tag == "PiezaPuzzle") loose[p.path] = p;
    }
    const std::string path = test::TabUntil(game, [&](const std::string& p) { return loose.count(p) > 0; });
    ASSERT_FALSE(path.empty()) << "no loose piece took the focus";
    const auto cell = PieceCellFromName(loose[path].name);
    ASSERT_TRUE(cell);
    const std::vector<float> home = (*attach)["initialPiecePosArray"][cell->column][cell->row];
    test::PressKey(game, "Return");
    for (int round = 0; round < 4; ++round) {
      const json at = game.Ask("dump " + path);
      ASSERT_TRUE(at.contains("roots")) << path;
      const std::vector<float> position = at["roots"][0]["position"];
      // Screen right is world +x, screen up is world +y.
      for (auto [delta, plus, minus] : {std::tuple{home[0] - position[0], "Right", "Left"},
                                        std::tuple{home[1] - position[1], "Up", "Down"}}) {
        const long steps = std::lround(delta / step);
        const std::string arrow = steps > 0 ? plus : minus;
        for (long i = 0; i < std::labs(steps) / kLarge; ++i) game.Ask("key shift+" + arrow);
        for (long i = 0; i < std::labs(steps) % kLarge; ++i) game.Ask("key " + arrow);
      }
      game.Ask("frames 1");
    }
    test::PressKey(game, "Return");
    game.Ask("frames 2");
  }
  ASSERT_TRUE(solved) << "after " << lifts << " lifts";
  EXPECT_LE(lifts, 24);
  const json panel = game.Ask("dump Canvas/PhotoComplete");
  ASSERT_TRUE(panel.contains("roots")) << panel.dump();
  EXPECT_TRUE(panel["roots"][0]["activeInHierarchy"].get<bool>());
  // Every lift was one drop: the table's history holds a step for each.
  const json after = game.Ask("dump Controller");
  const json* history = ComponentFields(after["roots"][0], "TableHistory");
  ASSERT_NE(history, nullptr);
  EXPECT_EQ((*history)["undoSteps"], lifts) << history->dump();
  EXPECT_EQ(game.Ask("quit"), json({{"ok", true}}));
  EXPECT_EQ(game.Finish(), 0);
}

}  // namespace
}  // namespace jig

namespace jig {
namespace {

using test::ReadTable;
using test::SameTable;
using test::TableView;

TEST(PhotoEndToEnd, KilledMidPlayTheGameContinuesWithTheTableAsItWasAndZoomsAboutThePointer) {
  test::TempDir dir;
  const std::string photo = WritePhoto(dir);
  const std::string root = "Board12x8";
  std::vector<TableView> afterDrops;
  {
    test::DriverProcess game(
        JIGSWAP_BINARY,
        {"--headless", "--photo", photo, "--pieces", "96", "--seed", "8", "--data-dir", dir.Path().string()},
        dir.File("game.log"));
    game.Ask("frames 10");
    const json cameraDump = game.Ask("dump Main Camera");
    const float size = (*ComponentFields(cameraDump["roots"][0], "Camera"))["orthographicSize"];
    const float pixelsPerUnit = 1920.0f / (2 * size);
    for (int drop = 0; drop < 3; ++drop) {
      const json dump = game.Ask("dump " + root);
      ASSERT_TRUE(dump.contains("roots")) << dump.dump();
      const json* attach = ComponentFields(dump["roots"][0], "AttachPieces");
      const std::string path = root + "/Piece_" + std::to_string(drop) + "x3";
      const json piece = game.Ask("dump " + path)["roots"][0];
      const DrivenPiece driven{path, piece["name"], piece["tag"], piece["position"].get<std::vector<float>>()};
      ASSERT_TRUE(test::DragPieceHome(game, driven, *attach, pixelsPerUnit, 1)) << path;
      afterDrops.push_back(ReadTable(game, root));
    }
    EXPECT_EQ(afterDrops.back().placed.size(), 3u);
    game.Kill();
  }

  test::DriverProcess resumed(JIGSWAP_BINARY, {"--headless", "--resume", "--data-dir", dir.Path().string()},
                              dir.File("resumed.log"));
  resumed.Ask("frames 5");
  const TableView now = ReadTable(resumed, root);
  // At most the drop in flight is lost.
  EXPECT_TRUE(SameTable(now, afterDrops[2]) || SameTable(now, afterDrops[1]))
      << now.placed.size() << " placed after resuming";

  // The wheel zooms about the pointer: the piece under it stays under it.
  const std::string piece = root + "/" + now.loose.begin()->first;
  const json before = resumed.Ask("screen-of " + piece);
  ASSERT_EQ(resumed.Ask("wheel " + Pixel(before["x"]) + " " + Pixel(before["y"]) + " 3"), json({{"ok", true}}));
  resumed.Ask("frames 1");
  const json after = resumed.Ask("screen-of " + piece);
  EXPECT_NEAR(after["x"].get<float>(), before["x"].get<float>(), 1.5f);
  EXPECT_NEAR(after["y"].get<float>(), before["y"].get<float>(), 1.5f);
  EXPECT_TRUE(resumed.Ask("wheel 1 2")["error"].is_string());
  EXPECT_EQ(resumed.Ask("quit"), json({{"ok", true}}));
  EXPECT_EQ(resumed.Finish(), 0);
}

}  // namespace
}  // namespace jig
