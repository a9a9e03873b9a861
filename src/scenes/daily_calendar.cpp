/*
 * Shows the last kDays days with their state and starts the daily puzzle of the selected one.
 * Refresh redraws everything from the stored record, the statistics and the selected day; OnEnable
 * and Select change the selection and then call it. Play works out the puzzle from the same day
 * and picture count as the preview, notes it as played, hands it to DailyPlay and loads the scene
 * of its game. Days are plain integers, so the window is simple arithmetic on today.
 */
#include "scenes/daily_calendar.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/assets.h"
#include "engine/run/engine_context.h"
#include "engine/run/translations.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "jigsaw/table/difficulty.h"
#include "progress/user_data.h"
#include "scenes/ui_kit.h"
#include "shared/daily_play.h"
#include "shared/local_day.h"
#include "shared/play_stats.h"
#include "shared/scene_numbers.h"
#include "swap/level_core.h"

namespace jig {
namespace {

constexpr Color kSolved = Palette::Green;
constexpr Color kPlayed = Palette::Orange;
constexpr Color kMissed = Palette::Locked;
constexpr Color kOpen = Palette::SkyDeep;

// "SWAP · MEDIUM · 12 PIECES", "JIGSAW · ADVANCED · 70 PIECES" in the player's language.
std::string GameLine(const Translations& tr, const DailyPuzzle& daily) {
  static constexpr const char* kSwapNames[] = {"easy", "med", "hard"};
  std::string game, level;
  int pieces = 0;
  if (daily.game == DailyGame::Swap) {
    game = tr.Get("statsSwap");
    // Difficulties count from 1: 1, 2 and 3 give easy, med and hard, and 4 would wrap to easy. The
    // value must be at least 1 for the index to stay in the array.
    level = tr.Get(kSwapNames[(daily.difficulty - 1) % 3]);
    const Vec2i grid = LevelCore::GridSizeFor(daily.difficulty);
    pieces = grid.x * grid.y;
  } else {
    // The clamp keeps the index inside the table.
    const Difficulty& d = kDifficulties[static_cast<size_t>(ClampDifficulty(daily.difficulty))];
    game = tr.Get("statsJigsaw");
    level = tr.Get(d.textKey);
    pieces = d.rows * d.columns;
  }
  return game + " \xC2\xB7 " + level + " \xC2\xB7 " + tr.FormatCount("piecesCount", pieces);
}

}  // namespace

// The stored state wins over the date, so a solved or played day keeps its mark as it ages. Only
// untouched days depend on today: with today 100, day 99 is Missed and day 100 is Open.
DailyCalendar::Mark DailyCalendar::MarkOf(DailyState state, int day, int today) {
  if (state == DailyState::Solved) return Mark::Solved;
  if (state == DailyState::Played) return Mark::Played;
  return day < today ? Mark::Missed : Mark::Open;
}

void DailyCalendar::Describe(Inspector& in) {
  in.Field("selectionFrame", selectionFrame);
  in.Field("preview", preview);
  in.Field("dateText", dateText);
  in.Field("gameText", gameText);
  in.Field("stateText", stateText);
  in.Field("streakText", streakText);
  in.Field("playLabel", playLabel);
  in.Field("playBtn", playBtn);
  in.Field("closeBtn", closeBtn);
  in.ReadOnly("selected", selected);
}

const std::vector<BuiltInPicture>& DailyCalendar::Pictures() {
  // A flag rather than a test for an empty list, so a game without pictures doesn't look them up
  // again at every refresh.
  if (!picturesRead) {
    pictures = BuiltInPictures(GetWorld());
    picturesRead = true;
  }
  return pictures;
}

void DailyCalendar::OnStart() {
  Ref<DailyCalendar> self = this;
  if (closeBtn)
    closeBtn->onClick.AddListener([self] {
      if (self) self->Object().SetActive(false);
    });
  if (playBtn)
    playBtn->onClick.AddListener([self] {
      if (self) self->Play();
    });
  for (size_t i = 0; i < cells.size(); ++i) {
    if (!cells[i].button) continue;
    cells[i].button->onClick.AddListener([self, i] {
      // Counts from the day of the last refresh, not the current one, so a tap after midnight
      // still means the date printed on the cell. Cell kDays - 1 is shownToday itself, the one
      // before it the previous day.
      if (self) self->Select(self->shownToday - (kDays - 1) + static_cast<int>(i));
    });
  }
}

// Each opening goes back to today, whatever was selected before.
void DailyCalendar::OnEnable() {
  selected = LocalDay::Today();
  Refresh();
}

void DailyCalendar::Select(int day) {
  const int today = LocalDay::Today();
  // The oldest day let through is today - (kDays - 1); today - kDays is already outside.
  if (day > today || day <= today - kDays) return;  // only the days the calendar shows
  selected = day;
  Refresh();
}

void DailyCalendar::Refresh() {
  const int today = LocalDay::Today();
  shownToday = today;
  // When midnight has passed since the selection, its day may have dropped out of the window;
  // today takes its place, so a cell can carry the frame.
  if (selected > today || selected <= today - kDays) selected = today;
  const DailyRecord record(UserData::BoundStore());
  for (size_t i = 0; i < cells.size(); ++i) {
    const int day = today - (kDays - 1) + static_cast<int>(i);
    const Mark mark = MarkOf(record.StateOf(day), day, today);
    Cell& cell = cells[i];
    if (cell.face)
      cell.face->color = mark == Mark::Solved   ? kSolved
                         : mark == Mark::Played ? kPlayed
                         : mark == Mark::Missed ? kMissed
                                                : kOpen;
    if (cell.number) cell.number->text = std::to_string(LocalDay::DayOfMonth(day));
    if (cell.mark) {
      const SpritePtr sprite = mark == Mark::Solved   ? solvedMark
                               : mark == Mark::Played ? playedMark
                               : mark == Mark::Missed ? missedMark
                                                      : nullptr;
      cell.mark->sprite = sprite;
      // An open day has no sprite, and its image is hidden so that no blank square is drawn.
      cell.mark->Object().SetActive(sprite != nullptr);
    }
    if (day == selected && selectionFrame && cell.button) {
      if (auto* frame = selectionFrame->GetComponent<UiRect>()) {
        // The position is copied as it stands, so frame and cell buttons must share the same
        // parent area and anchors to line up.
        frame->anchoredPosition = cell.button->Object().GetComponent<UiRect>()->anchoredPosition;
      }
    }
  }

  const Translations& tr = Translations::Of(GetWorld());
  const PlayFigures daily = PlayStats(UserData::BoundStore()).Read(PlayStats::DailyLine());
  Localize(streakText, "dailyStreak",
           {std::to_string(daily.streak.CurrentOn(today)), std::to_string(daily.streak.best)});

  // Empty when no puzzle can be made for the day; the game line is then blank, the play button
  // disabled and the preview a plain locked colour.
  const std::optional<DailyPuzzle> puzzle = DailyPuzzle::For(selected, static_cast<int>(Pictures().size()));
  if (dateText) dateText->text = selected == today ? tr.Get("dailyToday") : LocalDay::Format(selected);
  if (gameText) gameText->text = puzzle ? GameLine(tr, *puzzle) : "";
  const DailyState state = record.StateOf(selected);
  const Mark mark = MarkOf(state, selected, today);
  if (stateText) {
    // An open day has no state to tell, so its date stands here; for today that adds the date to
    // the word "today" above.
    stateText->text = mark == Mark::Solved   ? tr.Get("statsSolved")
                      : mark == Mark::Played ? tr.Get("dailyPlayed")
                      : mark == Mark::Missed ? tr.Get("dailyMissed")
                                             : LocalDay::Format(selected);
  }
  if (playLabel) {
    // Missed and open days both read "play": a missed day can still be started.
    playLabel->text = tr.Get(mark == Mark::Solved ? "dailyPlayAgain" : mark == Mark::Played ? "continue" : "play");
  }
  if (playBtn) playBtn->interactable = puzzle.has_value();
  if (preview) {
    const EngineContext* ctx = GetWorld().FindService<EngineContext>();
    TexturePtr texture = puzzle && ctx && ctx->assets
                             ? ctx->assets->LoadTexture(Pictures()[static_cast<size_t>(puzzle->picture)].path)
                             : nullptr;
    preview->sprite = texture ? Sprite::Create(texture, {0.5f, 0.5f}, 100) : nullptr;
    preview->color = texture ? Color::White() : Palette::Locked;
  }
}

void DailyCalendar::Play() {
  const std::optional<DailyPuzzle> puzzle = DailyPuzzle::For(selected, static_cast<int>(Pictures().size()));
  if (!puzzle) {
    Log::Warning("DailyCalendar: the game has no picture of its own to make a daily puzzle of");
    return;
  }
  World& world = GetWorld();
  // Noted before the scene changes, so a puzzle that is started and left unsolved shows as played
  // when the player returns.
  DailyRecord(UserData::BoundStore()).MarkPlayed(puzzle->day);
  // Must come before LoadScene: the daily set here is what the win screen later looks for to
  // choose the daily path over the level path.
  DailyPlay::Of(world).Start(*puzzle, Pictures()[static_cast<size_t>(puzzle->picture)]);
  Log::Info("Daily " + LocalDay::Format(puzzle->day) + ": " + (puzzle->game == DailyGame::Swap ? "swap" : "jigsaw") +
            " difficulty " + std::to_string(puzzle->difficulty) + " picture " +
            Pictures()[static_cast<size_t>(puzzle->picture)].path + " cut " + std::to_string(puzzle->cutSeed));
  if (puzzle->game == DailyGame::Swap) {
    // The swap game takes its difficulty from this run-time value, which the menu sets for normal
    // levels; the jigsaw branch leaves it alone.
    UserData::CurrentLevelDifficulty = puzzle->difficulty;
    world.LoadScene(kLevelScene);
  } else {
    world.LoadScene(kJigsawScene);
  }
}

}  // namespace jig
