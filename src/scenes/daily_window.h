// The main menu's daily puzzle window ("DailyWindow", hidden): the selected day's picture, game and
// state with its play button, the daily streak, the calendar of the last 30 days and a legend of
// its marks; DailyCalendar fills it each time it is shown.
//   OpenOnTap(dailyButton, BuildDailyWindow(world, canvas));
#pragma once

namespace jig {

class World;
class SceneObject;

namespace daily_window {
inline constexpr const char* kRoot = "Canvas/DailyWindow";
inline constexpr const char* kPlayButton = "Canvas/DailyWindow/Window/PlayButton";
inline constexpr const char* kDays = "Canvas/DailyWindow/Window/Days";  // child i: cell i, today last
}  // namespace daily_window

SceneObject* BuildDailyWindow(World& world, SceneObject* canvas);

}  // namespace jig
