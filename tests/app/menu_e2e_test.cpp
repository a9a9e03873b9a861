// A new player's first minutes, played through the jigswap binary's driver: the menu, the play
// button, a level solved by dragging pieces, the win screen, the next level, back to the menu, and
// what the store holds afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenarios/driver_process.h"
#include "scenarios/swap_player.h"
#include "support/temp_dir.h"

namespace jig::test {
namespace {

using nlohmann::json;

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
