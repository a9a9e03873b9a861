// End to end: the jigswap binary, headless, played with keys through its driver. Tab reaches every
// button of the main menu once a round (the level list scrolls to those out of view); Esc closes a
// pop-up or panel (the classic game's drawer too), and in play opens the question a player leaves by.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenarios/driver_process.h"
#include "scenarios/jigsaw_driving.h"
#include "scenarios/key_driving.h"
#include "support/temp_dir.h"

namespace jig::test {
namespace {

using nlohmann::json;

// Every active button under `object` that takes taps now.
void CollectButtons(const json& object, std::set<std::string>& out) {
  if (!object["activeInHierarchy"].get<bool>()) return;
  const json* group = ComponentFields(object, "CanvasGroup");
  if (group && !(*group)["interactable"].get<bool>()) return;
  const json* button = ComponentFields(object, "Button");
  if (button && (*button)["interactable"].get<bool>()) out.insert(object["path"].get<std::string>());
  for (const json& child : object["children"]) CollectButtons(child, out);
}

bool ActiveInHierarchy(DriverProcess& game, const std::string& path) {
  const json dump = game.Ask("dump " + path);
  return dump.contains("roots") && dump["roots"][0]["activeInHierarchy"].get<bool>();
}

TEST(KeyboardEndToEnd, TabReachesEveryButtonOfTheMainMenuOnceARound) {
  TempDir dir;
  DriverProcess game(JIGSWAP_BINARY, {"--headless", "--data-dir", dir.Path().string()});
  ASSERT_EQ(game.Ask("frames 5")["scene"], 0);
  std::set<std::string> buttons;
  CollectButtons(game.Ask("dump Canvas")["roots"][0], buttons);
  ASSERT_GT(buttons.size(), 30u);  // the header, the four doors, the level list

  std::vector<std::string> round;
  for (size_t i = 0; i < buttons.size() + 10; ++i) {
    PressKey(game, "Tab");
    const std::string path = FocusedPath(game);
    ASSERT_FALSE(path.empty()) << "after " << i << " presses";
    if (!round.empty() && path == round.front()) break;
    round.push_back(path);
  }
  const std::set<std::string> visited(round.begin(), round.end());
  EXPECT_EQ(visited.size(), round.size()) << "a button came twice in one round";
  for (const std::string& b : buttons) EXPECT_TRUE(visited.count(b)) << b;
  // The last level lies below the list's view: the list scrolled to show it, and Shift+Tab goes back.
  ASSERT_TRUE(visited.count("Canvas/Levels/Viewport/Content/Level30"));
  ASSERT_EQ(TabUntil(game, [](const std::string& p) { return p == "Canvas/Levels/Viewport/Content/Level30"; }),
            "Canvas/Levels/Viewport/Content/Level30");
  const json content = game.Ask("dump Canvas/Levels/Viewport/Content");
  EXPECT_GT(content["roots"][0]["components"][0]["fields"]["anchoredPosition"][1].get<float>(), 100)
      << content.dump().substr(0, 400);
  PressKey(game, "shift+Tab");
  EXPECT_EQ(FocusedPath(game), "Canvas/Levels/Viewport/Content/Level29");
}

TEST(KeyboardEndToEnd, EscClosesAPopUpAndInPlayOpensTheWayOut) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string open;  // a tap that opens the pop-up first; empty: Esc opens it
    std::string popUp;
  };
  const std::vector<Case> cases{
      {"the menu's statistics", {}, "Canvas/Doors/StatsButton", "Canvas/StatsPanel"},
      {"the classic game's leave question", {"--jigsaw", "0"}, "", "Canvas/SeguroMenu"},
      {"the classic game's drawer", {"--jigsaw", "0"}, "Canvas/InGameArea/PanelInGame/Handle",
       "Canvas/InGameArea/MenuCloser"},
      {"the swap level's pause panel", {"--scene", "1"}, "", "Canvas/OptionsPanel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::vector<std::string> args{"--headless", "--data-dir", dir.Path().string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    DriverProcess game(JIGSWAP_BINARY, args);
    game.Ask("frames 30");
    ASSERT_FALSE(ActiveInHierarchy(game, c.popUp));
    if (c.open.empty()) {
      PressKey(game, "Escape");
    } else {
      ASSERT_TRUE(game.Ask("tap-object " + c.open).contains("ok"));
    }
    game.Ask("frames 2");
    ASSERT_TRUE(ActiveInHierarchy(game, c.popUp));
    PressKey(game, "Escape");
    game.Ask("frames 2");
    EXPECT_FALSE(ActiveInHierarchy(game, c.popUp));
    EXPECT_FALSE(ActiveInHierarchy(game, "Canvas/SeguroMenu"));  // closing is all it did
    EXPECT_EQ(game.Ask("quit"), json({{"ok", true}}));
  }
}

}  // namespace
}  // namespace jig::test
