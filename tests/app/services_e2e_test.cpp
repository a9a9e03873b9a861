// The ads and analytics layers in the running game: the banner's advert is reported when the app
// starts, the screens use the banner's room until one fills, and a level started from the menu
// reaches every analytics back-end, level 0 as 0.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "scenarios/driver_process.h"
#include "support/temp_dir.h"

namespace jig::test {
namespace {

using nlohmann::json;

// The journal rows of one back-end with one event name.
int Count(const json& rows, const std::string& backend, const std::string& name) {
  int n = 0;
  for (const json& row : rows) n += row["backend"] == backend && row["name"] == name ? 1 : 0;
  return n;
}

const json* Find(const json& rows, const std::string& backend, const std::string& name) {
  for (const json& row : rows) {
    if (row["backend"] == backend && row["name"] == name) return &row;
  }
  return nullptr;
}

TEST(ServicesEndToEnd, TheBannerIsReportedAtStartAndALevelStartReachesEveryBackEnd) {
  TempDir data;
  DriverProcess game(JIGSWAP_BINARY, {"--headless", "--seed", "2", "--data-dir", data.Path().string()});
  ASSERT_TRUE(game.Running());

  game.Ask("frames 120");  // the simulated network fills the banner after its delay
  const json start = game.Ask("analytics")["rows"];
  ASSERT_TRUE(start.is_array()) << start.dump();
  EXPECT_EQ(Count(start, "facebook", "Add Show"), 1);
  EXPECT_EQ(Count(start, "firebase", "ad_impression"), 1);
  EXPECT_GE(Count(start, "gameanalytics", "Show"), 1);
  for (const json& row : start) {
    // Amplitude only starts up ("Init"); adverts are not reported to it.
    if (row["backend"] == "amplitude" && row["op"] == "logEvent") {
      EXPECT_EQ(row["name"], "Init");
    }
  }
  EXPECT_EQ(Count(start, "facebook", "level Start"), 0) << "the menu starts no level";

  const json tap = game.Ask("tap-object Canvas/Header/PlayButton");
  ASSERT_TRUE(tap.value("ok", false)) << tap.dump();
  game.Ask("frames 30");
  EXPECT_EQ(game.Ask("frames 0")["scene"], 1);
  const json level = game.Ask("analytics")["rows"];
  const json* facebook = Find(level, "facebook", "level Start");
  const json* firebase = Find(level, "firebase", "level_start");
  const json* gameAnalytics = Find(level, "gameanalytics", "Level_0");
  const json* amplitude = Find(level, "amplitude", "Level Start");
  ASSERT_TRUE(facebook && firebase && gameAnalytics && amplitude) << level.dump();
  EXPECT_EQ((*facebook)["value"], 0.0);
  EXPECT_EQ((*firebase)["params"]["level"], 0);
  EXPECT_EQ((*gameAnalytics)["params"]["status"], "Start");
  EXPECT_EQ((*amplitude)["params"]["Level"], 0);
  EXPECT_TRUE(game.Ask("analytics")["rows"].empty()) << "rows are answered once";
  EXPECT_EQ(game.Ask("quit"), json({{"ok", true}}));
  EXPECT_EQ(game.Finish(), 0);
}

// How tall a rectangle is on screen, in reference pixels (its own scale included).
double ExtentOf(DriverProcess& game, const std::string& path) {
  const json dump = game.Ask("dump " + path);
  for (const json& object : dump["roots"]) {
    if (object["path"] != path) continue;
    for (const json& component : object["components"]) {
      if (component["type"] == "UiRect") {
        return component["fields"]["size"][1].get<double>() * object["localScale"][1].get<double>();
      }
    }
  }
  ADD_FAILURE() << "no rectangle at " << path << ": " << dump.dump().substr(0, 300);
  return 0;
}

// A banner that does not fill takes no room: each screen's lowest part reaches down over its slot,
// and when one fills later (the network retries 10 s after a failure) the screen makes room again.
TEST(ServicesEndToEnd, ScreensUseTheBannersRoomUntilOneFills) {
  struct Screen {
    const char* what;
    std::vector<std::string> args;
    std::string path;
  };
  const std::vector<Screen> screens = {
      {"the level list", {"--scene", "0"}, "Canvas/Levels"},
      {"the pack list", {"--scene", "2"}, "Canvas/PanelMain/PackList"},
      {"the classic table in play", {"--scene", "2", "--jigsaw", "0"}, "Canvas/InGameArea"},
  };
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.what);
    TempDir data;
    std::vector<std::string> args = {"--headless", "--seed", "2", "--data-dir", data.Path().string()};
    args.insert(args.end(), screen.args.begin(), screen.args.end());
    DriverProcess game(JIGSWAP_BINARY, args);
    ASSERT_TRUE(game.Running());
    game.Ask("ads fill off");
    game.Ask("frames 120");  // past the first load, which fails
    const double unfilled = ExtentOf(game, screen.path);
    game.Ask("ads fill on");
    game.Ask("frames 660");  // the retry fills
    const double filled = ExtentOf(game, screen.path);
    EXPECT_NEAR(unfilled - filled, 150, 0.5) << unfilled << " then " << filled;
    EXPECT_EQ(game.Ask("quit"), json({{"ok", true}}));
    EXPECT_EQ(game.Finish(), 0);
  }
}

// The advert creative is footage of the game, not the game: no banner over it (nor reported), while
// the menu has one.
TEST(ServicesEndToEnd, TheCreativeHarnessShowsNoBanner) {
  for (const auto& [scene, shown] : {std::pair{"0", true}, std::pair{"3", false}}) {
    SCOPED_TRACE(std::string("scene ") + scene);
    TempDir data;
    DriverProcess game(JIGSWAP_BINARY, {"--headless", "--scene", scene, "--data-dir", data.Path().string()});
    ASSERT_TRUE(game.Running());
    game.Ask("frames 120");  // the banner has filled
    const json banner = game.Ask("dump AdOverlay/Banner")["roots"];
    ASSERT_FALSE(banner.empty());
    EXPECT_EQ(banner[0]["activeInHierarchy"], shown);
    EXPECT_EQ(Count(game.Ask("analytics")["rows"], "facebook", "Add Show"), shown ? 1 : 0) << "reported as shown";
    EXPECT_EQ(game.Ask("quit"), json({{"ok", true}}));
    EXPECT_EQ(game.Finish(), 0);
  }
}

}  // namespace
}  // namespace jig::test
