// End to end: the jigswap binary, headless, started with --photo on a 24-piece cut and solved
// through its driver by drags alone (read the pieces from `dump`, press on the front-most loose
// piece, glide to the screen point of its home, release) until the completion card shows; the
// finished puzzle's save is gone, so --resume then has nothing to continue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/image_codec.h"
#include "scenarios/driver_process.h"
#include "support/temp_dir.h"

namespace jig {
namespace {

using nlohmann::json;

struct Piece {
  std::string path, name;
  std::vector<float> position;
};

void Collect(const json& object, std::vector<Piece>& out) {
  if (object["tag"] == "PiezaPuzzle") {
    out.push_back({object["path"], object["name"], object["position"].get<std::vector<float>>()});
  }
  for (const json& child : object["children"]) Collect(child, out);
}

const json* Fields(const json& object, const std::string& type) {
  for (const json& c : object["components"]) {
    if (c["type"] == type) return &c["fields"];
  }
  return nullptr;
}

std::string Num(float v) { return std::to_string(static_cast<int>(std::lround(v))); }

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

TEST(PhotoEndToEnd, ATwentyFourPiecePhotoIsSolvedByDragsThroughTheDriver) {
  test::TempDir dir;
  const std::string photo = WritePhoto(dir);
  test::DriverProcess game(
      JIGSWAP_BINARY,
      {"--headless", "--photo", photo, "--pieces", "24", "--seed", "5", "--data-dir", dir.Path().string()},
      dir.File("game.log"));
  ASSERT_TRUE(game.Running());
  ASSERT_EQ(game.Ask("frames 10")["scene"], 2);
  const json cameraDump = game.Ask("dump Main Camera");
  const json* camera = Fields(cameraDump["roots"][0], "Camera");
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
    const json* attach = Fields(rootObject, "AttachPieces");
    ASSERT_NE(attach, nullptr);
    const std::vector<std::string> unplaced = (*attach)["unplacedPieces"];
    if (unplaced.empty()) {
      solved = true;
      break;
    }
    std::vector<Piece> pieces;
    Collect(rootObject, pieces);
    const Piece* front = nullptr;
    for (const Piece& p : pieces) {
      if (!front || p.position[2] < front->position[2]) front = &p;
    }
    ASSERT_NE(front, nullptr);
    const std::string cell = front->name.substr(6);
    const size_t x = cell.find('x');
    const int row = std::stoi(cell.substr(0, x)), column = std::stoi(cell.substr(x + 1));
    const std::vector<float> home = (*attach)["initialPiecePosArray"][column][row];
    const json at = game.Ask("screen-of " + front->path);
    const float sx = at["x"], sy = at["y"];
    const float tx = sx + (home[0] - front->position[0]) * pixelsPerUnit;
    const float ty = sy - (home[1] - front->position[1]) * pixelsPerUnit;
    ASSERT_EQ(game.Ask("down " + Num(sx) + " " + Num(sy)), json({{"ok", true}}));
    game.Ask("frames 1");
    for (int step = 1; step <= 5; ++step) {
      const float f = step / 5.0f;
      game.Ask("move " + Num(sx + (tx - sx) * f) + " " + Num(sy + (ty - sy) * f));
      game.Ask("frames 1");
    }
    game.Ask("up " + Num(tx) + " " + Num(ty));
    game.Ask("frames 2");
  }
  ASSERT_TRUE(solved) << "after " << drags << " drags";
  EXPECT_LE(drags, 24);
  const json panel = game.Ask("dump Canvas/PhotoComplete");
  ASSERT_TRUE(panel.contains("roots")) << panel.dump();
  EXPECT_TRUE(panel["roots"][0]["activeInHierarchy"].get<bool>());
  const json info = game.Ask("dump Canvas/PhotoComplete/Card/CompleteInfo");
  const json* text = Fields(info["roots"][0], "Text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ((*text)["text"].get<std::string>().rfind("24 pieces\n\nTime ", 0), 0u) << (*text)["text"];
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

}  // namespace
}  // namespace jig
