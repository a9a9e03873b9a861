// DailyCalendar: the main menu's daily puzzle window. It shows the last 30 local days, oldest first
// and today last, each marked solved (a tick), played (a play arrow: in progress), missed (a cross) or
// still open (today, unmarked), so the marks read without their colours; the selected day's picture,
// game, difficulty and state; the daily streak; and a play button that opens the selected day's
// puzzle (the swap level or the classic jigsaw) through DailyPlay. It reads the record each time it
// is shown and opens on today.
//   calendar->Select(LocalDay::Today() - 3);  calendar->Play();
#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/sprite.h"
#include "shared/daily_puzzle.h"
#include "shared/daily_record.h"

namespace jig {

class Button;
class Image;
class Text;

class DailyCalendar final : public Component {
  JIG_COMPONENT(DailyCalendar)

 public:
  static constexpr int kDays = 30;
  enum class Mark { Open, Played, Solved, Missed };
  // What a day's cell shows: a past day never played is missed; today stays open until played.
  static Mark MarkOf(DailyState state, int day, int today);

  struct Cell {
    Ref<Button> button;
    Ref<Image> face;
    Ref<Text> number;  // the day of the month
    Ref<Image> mark;
  };
  std::vector<Cell> cells;  // kDays of them: cell i is day today - (kDays - 1) + i
  Ref<SceneObject> selectionFrame;
  Ref<Image> preview;
  Ref<Text> dateText, gameText, stateText, streakText, playLabel;
  Ref<Button> playBtn, closeBtn;
  SpritePtr solvedMark, playedMark, missedMark;

  void Describe(Inspector& in) override;
  void OnStart() override;
  void OnEnable() override;

  void Select(int day);
  // Opens the selected day's puzzle.
  void Play();
  int SelectedDay() const { return selected; }
  void Refresh();

 private:
  const std::vector<BuiltInPicture>& Pictures();
  std::vector<BuiltInPicture> pictures;
  bool picturesRead = false;
  int selected = 0;
  int shownToday = 0;
};

}  // namespace jig
