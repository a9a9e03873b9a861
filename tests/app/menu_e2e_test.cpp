// A new player's first minutes, played through the jigswap binary's driver: the menu, the play
// button, a level solved by dragging pieces, the win screen, the next level, back to the menu, and
// what the store holds afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenarios/driver_process.h"
#include "support/temp_dir.h"

namespace jig::test {
namespace {

using nlohmann::json;

// Every object of a dump, depth first.
void Walk(const json& object, std::vector<const json*>& out) {
  out.push_back(&object);
  if (!object.contains("children")) return;
  for (const json& child : object["children"]) Walk(child, out);
}

const json* ComponentOf(const json& object, const std::string& type) {
  if (!object.contains("components")) return nullptr;
  for (const json& c : object["components"]) {
    if (c["type"] == type) return &c;
  }
  return nullptr;
}

class Player {
 public:
  explicit Player(DriverProcess& game) : game(game) {}

  json Ask(const std::string& command) {
    json answer = game.Ask(command);
    EXPECT_FALSE(answer.contains("error")) << command << " -> " << answer.dump();
    return answer;
  }
  json Object(const std::string& path) {
    json d = Ask("dump " + path);
    return d.contains("roots") && !d["roots"].empty() ? d["roots"][0] : json::object();
  }
  std::string TextOf(const std::string& path) {
    const json object = Object(path);
    const json* text = ComponentOf(object, "Text");
    return text ? (*text)["fields"]["text"].get<std::string>() : "<no text at " + path + ">";
  }
  int Scene() { return Ask("frames 0")["scene"].get<int>(); }
  void Tap(const std::string& path) {
    Ask("tap-object " + path);
    Ask("frames 2");
  }

  // A finger drag from one screen point to another: press, glide, rest, release, let the swap play.
  void Drag(const json& from, const json& to) {
    const double fx = from["x"], fy = from["y"], tx = to["x"], ty = to["y"];
    Ask("down " + std::to_string(fx) + " " + std::to_string(fy));
    Ask("frames 1");
    for (int i = 1; i <= 6; ++i) {
      Ask("move " + std::to_string(fx + (tx - fx) * i / 6) + " " + std::to_string(fy + (ty - fy) * i / 6));
      Ask("frames 1");
    }
    Ask("frames 3");
    Ask("up " + std::to_string(tx) + " " + std::to_string(ty));
    Ask("frames 20");
  }

  struct Piece {
    std::string path;
    json home, cell;
    bool reversed = false, placed = false;
  };
  std::vector<Piece> Pieces() {
    std::vector<Piece> pieces;
    std::vector<const json*> all;
    const json root = Object("Grid/Pieces");
    Walk(root, all);
    for (const json* o : all) {
      if (const json* c = ComponentOf(*o, "PuzzleSinglePiece")) {
        const json& f = (*c)["fields"];
        pieces.push_back(
            {(*o)["path"], f["initialGridPos"], f["currentGridPos"], f["isReversed"], f["IsInRightPlace"]});
      }
    }
    return pieces;
  }

  // Solves the level on screen as a player would: each drag takes a piece onto the one that sits on
  // its home cell (one of the same orientation); a piece the shuffle left at home is swapped out first.
  // The number of drags made.
  int Solve(int maxDrags = 60) {
    int drags = 0;
    while (drags < maxDrags) {
      const std::vector<Piece> pieces = Pieces();
      const Piece* mover = nullptr;
      const Piece* target = nullptr;
      for (const Piece& p : pieces) {
        if (p.placed || p.cell != p.home) continue;
        for (const Piece& q : pieces) {
          if (&q != &p && !q.placed && q.reversed == p.reversed) {
            mover = &p;
            target = &q;
            break;
          }
        }
        if (mover) break;
      }
      for (const Piece& p : pieces) {
        if (mover) break;
        if (p.placed) continue;
        for (const Piece& q : pieces) {
          if (q.reversed == p.reversed && q.cell == p.home) {
            mover = &p;
            target = &q;
          }
        }
        if (!mover) return drags;
      }
      if (!mover || !target) return drags;
      Drag(Ask("screen-of " + mover->path), Ask("screen-of " + target->path));
      ++drags;
    }
    return drags;
  }

 private:
  DriverProcess& game;
};

TEST(MenuEndToEnd, ANewPlayerWinsTheFirstLevelAndFindsItInTheMenu) {
  TempDir data;
  DriverProcess game(JIGSWAP_BINARY, {"--headless", "--scene", "0", "--seed", "5", "--data-dir", data.Path().string()});
  ASSERT_TRUE(game.Running());
  Player player(game);

  // A fresh installation: no stars, the first level, one open level.
  player.Ask("frames 3");
  EXPECT_EQ(player.TextOf("Canvas/Header/StarsPill/Count"), "0/90");
  EXPECT_EQ(player.TextOf("Canvas/Header/PlayButton/Label"), "LEVEL 1");
  EXPECT_EQ(player.Ask("store")["ints"].value("Money", 0), 0);

  player.Tap("Canvas/Header/PlayButton");
  ASSERT_EQ(player.Scene(), 1);
  EXPECT_EQ(player.TextOf("Canvas/TopPanel/LevelText"), "LEVEL 1");
  player.Ask("frames 60");
  const size_t pieceCount = player.Pieces().size();
  EXPECT_EQ(pieceCount, 6u);  // the play button plays at difficulty 1: 2 x 3
  player.Ask("logs");

  const int drags = player.Solve();
  EXPECT_LE(drags, 2 * static_cast<int>(pieceCount));
  for (const auto& piece : player.Pieces()) EXPECT_TRUE(piece.placed) << piece.path;
  player.Ask("frames 12");

  // The win screen, shown once, with the reward of difficulty 1.
  const json win = player.Object("Canvas/WinScreen");
  EXPECT_TRUE(win.value("activeInHierarchy", false));
  EXPECT_FALSE(player.Object("Canvas/TopPanel").value("activeInHierarchy", true));
  EXPECT_EQ(player.TextOf("Canvas/WinScreen/Card/Reward/RewardText"), "+30");
  EXPECT_EQ(player.TextOf("Canvas/WinScreen/Card/Balance/CoinsText"), "30");
  int recordLines = 0;
  // Held in a local: a range-for over a member of the temporary answer would read freed memory.
  const json logs = player.Ask("logs");
  for (const json& line : logs["lines"]) {
    recordLines += line["text"] == "UserData.LastLevelPlayed 0 UserData.CurrentLevelDifficulty 1" ? 1 : 0;
  }
  EXPECT_EQ(recordLines, 1);

  // What the store keeps of the win, under the save format's keys.
  const json ints = player.Ask("store")["ints"];
  EXPECT_EQ(ints.value("LevelInfo0", -1), 1);
  EXPECT_EQ(ints.value("Money", -1), 30);
  EXPECT_EQ(ints.value("LastLevelPlayed", -1), 0);
  const int collection = ints.value("PreviousCollection", -1);
  const int picture = ints.value("PreviousImage", -1);
  ASSERT_GE(collection, 0);
  ASSERT_GE(picture, 0);
  EXPECT_EQ(ints.value("CollectionCountInfo" + std::to_string(collection), -1), 1);
  EXPECT_EQ(ints.value("ImageInfo" + std::to_string(collection) + std::to_string(picture), -1), 1);
  for (const auto& [key, value] : ints.items()) {
    EXPECT_TRUE(key.rfind("CollectionCountInfo", 0) != 0 || key == "CollectionCountInfo" + std::to_string(collection))
        << key;
  }

  // The win brings an interstitial advert over everything; the player waits out its countdown and
  // closes it with its own button.
  EXPECT_TRUE(player.Object("AdOverlay/FullScreenAd").value("activeInHierarchy", false));
  bool closeOffered = false;
  for (int wait = 0; wait < 20 && !closeOffered; ++wait) {
    player.Ask("frames 30");
    closeOffered = player.Object("AdOverlay/FullScreenAd/CloseButton").value("activeInHierarchy", false);
  }
  ASSERT_TRUE(closeOffered);
  player.Tap("AdOverlay/FullScreenAd/CloseButton");
  const json overlay = player.Object("AdOverlay");
  std::vector<const json*> overlayObjects;
  Walk(overlay, overlayObjects);
  for (const json* o : overlayObjects) {
    EXPECT_FALSE(o->value("name", "") == "FullScreenAd" && o->value("activeInHierarchy", false));
  }

  // Next: the following level, at the same difficulty, with the new balance.
  player.Tap("Canvas/WinScreen/Card/NextButton");
  ASSERT_EQ(player.Scene(), 1);
  EXPECT_EQ(player.TextOf("Canvas/TopPanel/LevelText"), "LEVEL 2");
  EXPECT_EQ(player.TextOf("Canvas/TopPanel/Coins/CoinsText"), "30");
  EXPECT_EQ(player.Pieces().size(), 6u);

  // Home through the options panel: the menu counts the star and offers level 2.
  player.Tap("Canvas/TopPanel/OptionsButton");
  player.Tap("Canvas/OptionsPanel/Panel/ExitButton");
  ASSERT_EQ(player.Scene(), 0);
  EXPECT_EQ(player.TextOf("Canvas/Header/StarsPill/Count"), "1/90");
  EXPECT_EQ(player.TextOf("Canvas/Header/PlayButton/Label"), "LEVEL 2");
  EXPECT_EQ(player.TextOf("Canvas/Header/CoinsPill/Count"), "30");
  EXPECT_EQ(player.TextOf("Canvas/Levels/Viewport/Content/Level2/Number"), "2");

  EXPECT_EQ(player.Ask("quit"), (json{{"ok", true}}));
  EXPECT_EQ(game.Finish(), 0);
}

}  // namespace
}  // namespace jig::test
