/*
 * Builds the daily puzzle window's object tree once, hidden, with a DailyCalendar on its root. The
 * builder decides places, sizes and sprites and leaves the day's own texts empty. Each widget the
 * calendar has to fill or listen to goes into one of its public fields as it is made. The day
 * cells are pushed in order, because the calendar takes cell i as a fixed number of days before
 * today.
 */
#include "scenes/daily_window.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "scenes/daily_calendar.h"
#include "scenes/ui_kit.h"

namespace jig {
namespace {

// With 30 cells this gives five rows; the literal 5 in the grid's height and in the legend's
// offset stands for them, so change all of these together.
constexpr int kDayColumns = 6;
constexpr float kCellSide = 132;
// Leaves 14 between cells; six columns take 6 * 146 = 876 of the window's 1000.
constexpr float kCellPitch = 146;
constexpr float kDaysTop = 690;  // from the window's top edge

// Icons ignore raycasts, so a tap on a day's mark goes on to the button under it.
Image* MarkIcon(World& world, SceneObject* parent, std::string name, const char* sprite, Vec2 at, float side) {
  SceneObject* o = MakeRect(world, parent, std::move(name), at, {side, side});
  Image* image = AddImage(*o, UiSprite(world, sprite), Color::White());
  image->raycastTarget = false;
  return image;
}

// One mark of the legend: its icon on a chip of its colour, and its name.
void LegendEntry(World& world, SceneObject* legend, float x, Color tone, const char* sprite, const char* key) {
  SceneObject* chip = MakeRect(world, legend, std::string("Chip_") + key, {x, 0}, {56, 56});
  AddImage(*chip, UiSprite(world, "button_rounded"), tone)->raycastTarget = false;
  MarkIcon(world, chip, "Mark", sprite, {0, 3}, 34);
  Text* name = MakeLabel(world, legend, std::string("Name_") + key, "", {x + 140, 0}, {220, 50}, 30, Palette::InkSoft);
  name->alignment = TextAnchor::MiddleLeft;
  Localize(name, key);
}

}  // namespace

SceneObject* BuildDailyWindow(World& world, SceneObject* canvas) {
  SceneObject* root = MakeFill(world, canvas, "DailyWindow");
  AddImage(*root, nullptr, Palette::Shade);  // dims the menu and keeps taps off it
  SceneObject* window = MakePanel(world, root, "Window", {0, -40}, {1000, 1560}, Palette::Cream);
  // The calendar sits on the root, the object that is switched on and off, so showing the window
  // is what makes it read the record again.
  auto* calendar = root->AddComponent<DailyCalendar>();

  SceneObject* header = MakeRect(world, window, "Header", {0, 10}, {480, 120}, kTop);
  AddImage(*header, UiSprite(world, "pill"), Palette::Orange);
  Localize(Shadowed(AddLabel(world, MakeFill(world, header, "Text"), "", 62, Color::White())), "daily");
  calendar->streakText =
      MakeLabel(world, window, "Streak", "", {0, -160}, {900, 60}, 40, Palette::Purple, TextAnchor::MiddleCenter, kTop);

  // The selected day: its picture on the left, what it is and the play button on the right.
  SceneObject* frame = MakeRect(world, window, "Preview", {-250, -390}, {380, 380}, kTop);
  AddImage(*frame, UiSprite(world, "button_rounded"), Palette::Locked)->raycastTarget = false;
  SceneObject* picture = MakeFill(world, frame, "Picture", {14, 14}, {14, 14});
  Image* preview = AddImage(*picture, nullptr, Color::White());
  preview->preserveAspect = true;
  preview->raycastTarget = false;
  calendar->preview = preview;
  calendar->dateText =
      MakeLabel(world, window, "Date", "", {200, -250}, {520, 70}, 52, Palette::Ink, TextAnchor::MiddleCenter, kTop);
  calendar->gameText = MakeLabel(world, window, "Game", "", {200, -330}, {540, 60}, 30, Palette::InkSoft,
                                 TextAnchor::MiddleCenter, kTop);
  calendar->stateText =
      MakeLabel(world, window, "State", "", {200, -400}, {520, 60}, 36, Palette::Ink, TextAnchor::MiddleCenter, kTop);
  SceneObject* play =
      MakeButton(world, window, "PlayButton", {200, -510}, {440, 140}, Palette::Green, "PLAY", 56, {}, kTop);
  calendar->playBtn = play->GetComponent<Button>();
  // MakeButton has to name its text child Label, as the result of Find is used directly.
  calendar->playLabel = play->GetTransform().Find("Label")->Object().GetComponent<Text>();

  // The last 30 days, six a row, oldest first.
  // The selection frame lies on a layer of the grid's shape under it, so it reads the cells' places.
  const Vec2 gridSize{kDayColumns * kCellPitch, 5 * kCellPitch};
  SceneObject* under = MakeRect(world, window, "DaysBack", {0, -kDaysTop}, gridSize, kTop);
  // With the pivot on the top edge, kDaysTop is where the grid begins rather than its middle.
  under->GetComponent<UiRect>()->pivot = {0.5f, 1};
  SceneObject* days = MakeRect(world, window, "Days", {0, -kDaysTop}, gridSize, kTop);
  days->GetComponent<UiRect>()->pivot = {0.5f, 1};
  // 22 wider than a cell, so a rim of 11 shows on each side and stays clear of the next cell, 14
  // away. It lies outside Days, whose child i has to be cell i.
  SceneObject* selection = MakeRect(world, under, "Selection", {0, 0}, {kCellSide + 22, kCellSide + 22}, kTop);
  AddImage(*selection, UiSprite(world, "button_rounded"), Palette::Purple)->raycastTarget = false;
  calendar->selectionFrame = selection;
  for (int i = 0; i < DailyCalendar::kDays; ++i) {
    const int column = i % kDayColumns, row = i / kDayColumns;
    // Centres the columns and counts the rows down from the top: i = 8 is column 2, row 1, so x =
    // (2 - 2.5) * 146 = -73 and y = -(73 + 146) = -219.
    const Vec2 at{(column - (kDayColumns - 1) * 0.5f) * kCellPitch, -(kCellPitch * 0.5f + row * kCellPitch)};
    SceneObject* cell = MakeRect(world, days, "Day" + std::to_string(i + 1), at, {kCellSide, kCellSide}, kTop);
    DailyCalendar::Cell c;
    c.face = AddImage(*cell, UiSprite(world, "button_rounded"), Palette::Locked);
    auto* button = cell->AddComponent<Button>();
    button->transition = ButtonTransition::Scale;
    c.button = button;
    c.number = Shadowed(MakeLabel(world, cell, "Number", "", {0, 22}, {120, 60}, 46, Color::White()));
    c.mark = MarkIcon(world, cell, "Mark", "checkmark", {0, -30}, 46);
    calendar->cells.push_back(c);
  }

  // The centre falls at 690 + 730 + 60 = 1480, which leaves 50 under this 60-high row in a window
  // 1560 tall.
  SceneObject* legend = MakeRect(world, window, "Legend", {0, -(kDaysTop + 5 * kCellPitch + 60)}, {960, 60}, kTop);
  // These are the same three icons handed to the calendar below; change both together, or the
  // legend no longer explains the marks.
  LegendEntry(world, legend, -420, Palette::Green, "checkmark", "statsSolved");
  LegendEntry(world, legend, -110, Palette::Orange, "play", "dailyPlayed");
  LegendEntry(world, legend, 200, Palette::Locked, "close", "dailyMissed");
  calendar->solvedMark = UiSprite(world, "checkmark");
  calendar->playedMark = UiSprite(world, "play");
  calendar->missedMark = UiSprite(world, "close");

  SceneObject* close = MakeIconButton(world, window, "CloseButton", {-30, -30}, 120, Palette::Pink, "close", {1, 1});
  calendar->closeBtn = close->GetComponent<Button>();
  root->SetActive(false);
  return root;
}

}  // namespace jig
