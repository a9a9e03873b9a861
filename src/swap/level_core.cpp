/*
 * Builds the swap puzzle of one level and hands its result to the win screen. StartLevel takes one
 * of two paths: a daily goes through StartDaily, which seeds the cut from the day, while an
 * ordinary level draws category, picture and shape at random or, on a restart, reuses those stored
 * in UserData. A stored choice that no longer fits gives way to the random draw, with a warning.
 * Both paths initialize the grid, set startedAt for SecondsPlayed and subscribe OnLevelEndHandler
 * to the completed puzzle.
 */
#include "swap/level_core.h"

#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/assets.h"
#include "engine/render/sprite_renderer.h"
#include "engine/run/engine_context.h"
#include "engine/run/notices.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/text.h"
#include "progress/options.h"
#include "progress/user_data.h"
#include "progress/win_screen.h"
#include "shared/analytics_events.h"
#include "shared/daily_play.h"
#include "shared/daily_record.h"
#include "shared/local_day.h"
#include "shared/global_game_events.h"
#include "swap/puzzle_grid.h"
#include "swap/puzzles_group.h"
#include "swap/swap_progress.h"

namespace jig {
namespace {

// A damaged picture is cut as the visible placeholder rather than leaving the board blank.
SpritePtr LoadPicture(Assets& assets, const std::string& path, float ppu) {
  TexturePtr texture = assets.LoadTextureOrPlaceholder(path);
  return Sprite::Create(texture, {0.5f, 0.5f}, ppu);
}

}  // namespace

// A difficulty outside 1 to 3 gets the 2 by 3 grid of difficulty 1.
Vec2i LevelCore::GridSizeFor(int difficulty) {
  switch (difficulty) {
    case 1:
      return {2, 3};
    case 2:
      return {3, 4};
    case 3:
      return {4, 5};
    default:
      return {2, 3};
  }
}

// True only if the number names a shape and the grid's data holds a mask sprite for it. Without a
// grid or its data no shape passes, so a restart falls back to the drawn one.
bool LevelCore::CanCut(int shape) const {
  const std::optional<MasksType> type = MasksTypeFromValue(shape);
  if (!type || !grid || !grid->data) return false;
  const auto masks = grid->data->MasksSprites();
  const auto found = masks.find(*type);
  return found != masks.end() && found->second != nullptr;
}

void LevelCore::OnStart() { StartRoutine(StartLevel()); }

void LevelCore::ShowFrame() {
  Assets* assets = EngineContext::Of(GetWorld()).assets;
  const std::vector<std::string> frames = assets ? assets->ListFolder(framesFolderName) : std::vector<std::string>{};
  if (frames.empty()) {
    Log::Warning("LevelCore: the folder " + framesFolderName + " holds no frame; the picture is shown without one");
    return;
  }
  // A negative selection quietly becomes frame 0, while one past the end also logs a warning.
  int index = UserData::FrameSelected < 0 ? 0 : UserData::FrameSelected;
  if (index >= static_cast<int>(frames.size())) {
    Log::Warning("LevelCore: FrameSelected " + std::to_string(index) + " is outside the " +
                 std::to_string(frames.size()) + " frames; frame 0 is shown");
    index = 0;
  }
  // A damaged frame is left out rather than drawn as a placeholder over the whole board.
  TexturePtr texture = assets->LoadTexture(frames[static_cast<size_t>(index)]);
  if (frame) frame->sprite = texture ? Sprite::Create(texture, {0.5f, 0.5f}, picturePixelsPerUnit) : nullptr;
}

// Returns true only once the grid's group holds the day's puzzle; StartLevel subscribes to the
// completion on that result alone.
bool LevelCore::StartDaily(const DailyPuzzle& daily) {
  World& world = GetWorld();
  Assets* assets = EngineContext::Of(world).assets;
  const BuiltInPicture& shown = DailyPlay::Of(world).picture;
  Localize(levelText, "dailyTitle", {LocalDay::Format(daily.day)});
  UserData::SetRestart(0);  // a restart of the daily is the daily again, never the last level's picture
  UserData::CurrentLevelDifficulty = daily.difficulty;
  SpritePtr picture = assets ? LoadPicture(*assets, shown.path, picturePixelsPerUnit) : nullptr;
  if (!picture) {
    Notices::Of(world).Post(kLevelNotBuiltNotice);
    return false;
  }
  // The cut is the day's: the shape and the shuffle come from its seed alone.
  Random& random = world.GetRandom();
  // Seeding has to come before the shape is drawn and the grid is built. An extra draw from this
  // generator in between would change the puzzle a given day produces.
  random.Seed(daily.cutSeed);
  const int shape = random.Range(0, 3);
  if (grid) grid->Initialize(GridSizeFor(daily.difficulty), static_cast<MasksType>(shape), picture, gridScale);
  PuzzlesGroup* group = grid ? grid->groupManager.Get() : nullptr;
  if (!group) return false;

  const DailyRecord record(UserData::BoundStore());
  startedAt = world.GetTime().time;
  if (const std::optional<std::string> saved = record.SwapProgress(daily.day)) {
    const std::optional<SwapProgress> progress = SwapProgress::Parse(*saved);
    if (progress && group->Restore(progress->cells, progress->swapsMade, progress->hintsUsed, progress->hintsLeft)) {
      // Moving the start back makes earlier play count: with 40 seconds saved and the clock at 5,
      // startedAt becomes -35 and SecondsPlayed begins at 40.
      startedAt -= progress->seconds;
    } else {
      Log::Warning("LevelCore: the daily's saved arrangement does not fit its puzzle; it starts afresh");
    }
  }
  const int day = daily.day;
  // An unsolved arrangement is saved under its day and a solved one clears the save, so a finished
  // daily is not resumed. The day is copied into the handler, which outlives the daily reference
  // passed in, and the group is looked up again at each call.
  group->onArranged = [this, day] {
    PuzzlesGroup* g = grid ? grid->groupManager.Get() : nullptr;
    if (!g) return;
    DailyRecord r(UserData::BoundStore());
    if (g->Solved()) {
      r.ClearSwapProgress(day);
    } else {
      r.SaveSwapProgress(day, SwapProgress::Capture(*g, SecondsPlayed()).Format());
    }
  };
  return true;
}

// Rounds to the nearest second: a clock at 12.6 with a start at 5 gives 8.
int LevelCore::SecondsPlayed() const {
  return static_cast<int>(std::lround(static_cast<double>(GetWorld().GetTime().time) - startedAt));
}

Routine LevelCore::StartLevel() {
  World& world = GetWorld();
  if (const DailyPuzzle* daily = DailyPlay::Of(world).Playing(DailyGame::Swap)) {
    if (coinsText) coinsText->text = std::to_string(UserData::Money());
    ShowFrame();
    if (StartDaily(*daily)) {
      GlobalGameEvents::OnPuzzleCompleted.Add(this, [this] { OnLevelEndHandler(); });
      subscribed = true;
    }
    co_return;
  }
  Random& random = world.GetRandom();
  Assets* assets = EngineContext::Of(world).assets;

  if (coinsText) coinsText->text = std::to_string(UserData::Money());
  ShowFrame();

  const int level = UserData::CurrentLevel();
  Localize(levelText, "levelTitle", {std::to_string(level + 1)});
  UserData::SetLastLevelPlayed(level);

  const int restart = UserData::Restart();
  const int categoryCount = static_cast<int>(categories.size());
  // Drawn on a restart too, so there is a category to fall back on when the stored one is out of
  // range.
  int c = random.Range(0, categoryCount);
  if (restart != 0) {
    const int stored = UserData::PreviousCollection();
    if (stored >= 0 && stored < categoryCount) {
      c = stored;
    } else {
      Log::Warning("LevelCore: PreviousCollection " + std::to_string(stored) + " is outside 0.." +
                   std::to_string(categoryCount - 1) + "; category " + std::to_string(c) + " is drawn instead");
    }
  }

  std::vector<std::string> pictures;
  if (assets && categoryCount > 0) {
    // Tries each category once from the chosen one, wrapping at the end: with 4 categories and c =
    // 2 the order is 2, 3, 0, 1. The first folder with a picture wins.
    for (int tries = 0; tries < categoryCount; ++tries) {
      const int candidate = (c + tries) % categoryCount;
      pictures = assets->ListFolder(mainFolderName + "/" + categories[static_cast<size_t>(candidate)]);
      if (!pictures.empty()) {
        if (candidate != c) {
          Log::Warning("LevelCore: the folder " + mainFolderName + "/" + categories[static_cast<size_t>(c)] +
                       " holds no picture; category " + std::to_string(candidate) + " is used instead");
        }
        c = candidate;
        break;
      }
    }
  }
  if (pictures.empty()) {
    Log::Error("LevelCore: no picture folder under " + mainFolderName + " holds a picture; the level cannot start");
    Notices::Of(world).Post(kLevelNotBuiltNotice);
    co_return;
  }

  const int pictureCount = static_cast<int>(pictures.size());
  int d = random.Range(0, pictureCount);
  if (restart != 0) {
    const int stored = UserData::PreviousImage();
    if (stored >= 0 && stored < pictureCount) {
      d = stored;
    } else {
      Log::Warning("LevelCore: PreviousImage " + std::to_string(stored) + " is outside the " +
                   std::to_string(pictureCount) + " pictures of " + categories[static_cast<size_t>(c)] + "; picture " +
                   std::to_string(d) + " is drawn instead");
    }
  }
  SpritePtr picture = LoadPicture(*assets, pictures[static_cast<size_t>(d)], picturePixelsPerUnit);
  if (!picture) Notices::Of(world).Post(kLevelNotBuiltNotice);

  int e = random.Range(0, 3);
  if (restart != 0) {
    const int stored = UserData::PreviousMask();
    // The stored shape may be one the random draw never gives, such as Hex, as long as it has a
    // mask; the draw covers only 0 to 2.
    if (CanCut(stored)) {
      e = stored;
    } else {
      // Built anyway, such a level would have no piece and could never be won.
      Log::Warning("LevelCore: PreviousMask " + std::to_string(stored) +
                   " is outside the shapes that have a mask; shape " + std::to_string(e) + " is drawn instead");
    }
  }

  Log::Info("UserData.Restart " + std::to_string(restart) + " UserData.PreviousImage " +
            std::to_string(UserData::PreviousImage()));
  // Stored after the fallbacks are settled, so a restart repeats what was really shown and not a
  // rejected choice.
  UserData::SetPreviousImage(d);
  UserData::SetPreviousMask(e);
  UserData::SetPreviousCollection(c);

  const Vec2i gridSize = GridSizeFor(UserData::CurrentLevelDifficulty);
  if (grid) grid->Initialize(gridSize, static_cast<MasksType>(e), picture, gridScale);

  startedAt = GetWorld().GetTime().time;
  GlobalGameEvents::OnPuzzleCompleted.Add(this, [this] { OnLevelEndHandler(); });
  subscribed = true;
  AnalyticsEvents::OnLevelStart.Raise(UserData::LastLevelPlayed());
  // The request was read into a local earlier, so clearing it here affects only the next start.
  // The early return for missing pictures leaves it set.
  UserData::SetRestart(0);
  co_return;
}

void LevelCore::OnLevelEndHandler() {
  if (topPanel) topPanel->SetActive(false);
  if (_options) _options->Object().SetActive(false);
  // A win screen that is already active is left alone, so a repeated completion neither rescores
  // it nor replays the sound. The score is set before the screen is activated.
  if (winScreen && !winScreen->Object().ActiveSelf()) {
    if (grid && grid->groupManager) {
      const PuzzlesGroup& group = *grid->groupManager;
      winScreen->SetScore(group.MovesUsed(), group.par, group.hintsUsed, SecondsPlayed());
    }
    winScreen->Object().SetActive(true);
    if (completeSound) completeSound->Play();
  }
}

void LevelCore::OnDestroy() {
  // The flag is set only where a handler was added; a level that failed to build has nothing to
  // remove.
  if (subscribed) GlobalGameEvents::OnPuzzleCompleted.Remove(this);
  subscribed = false;
}

void LevelCore::Describe(Inspector& in) {
  in.Field("levelText", levelText);
  in.Field("coinsText", coinsText);
  in.Field("grid", grid);
  in.Field("frame", frame);
  in.Field("topPanel", topPanel);
  in.Field("_options", _options);
  in.Field("winScreen", winScreen);
  in.Field("completeSound", completeSound);
  in.Field("categories", categories);
  in.Field("mainFolderName", mainFolderName);
  in.Field("gridScale", gridScale);
}

}  // namespace jig
