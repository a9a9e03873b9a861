/*
 * Credits a solved swap puzzle at each enabling and animates the result. SetScore only leaves its
 * figures in the fields, so it has to run before the object is enabled; OnEnable then starts the
 * slides and pays the win in one go. CreditWin takes either the daily path or the level path, and
 * both hand those fields to ShowScore and PlayStats. Afterwards OnUpdate counts down the card's
 * wait and turns the shine.
 */
#include "progress/win_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/run/translations.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_tweens.h"
#include "progress/daily_credit.h"
#include "progress/level_medals.h"
#include "progress/medal_look.h"
#include "progress/ui_confetti.h"
#include "progress/user_data.h"
#include "services/ads_controller.h"
#include "shared/analytics_events.h"
#include "shared/daily_play.h"
#include "shared/local_day.h"
#include "shared/play_stats.h"
#include "shared/scene_numbers.h"

namespace jig {
int WinScreen::CoinsFor(int difficulty) { return PuzzleCoins(difficulty); }

void WinScreen::Describe(Inspector& in) {
  in.Field("crystalsCount", crystalsCount);
  in.Field("crystalsCountToAdd", crystalsCountToAdd);
  in.Field("homeBtn", homeBtn);
  in.Field("nextBtn", nextBtn);
  in.Field("ribbon", ribbon);
  in.Field("shine", shine);
  in.Field("card", card);
  in.Field("cardDelaySeconds", cardDelaySeconds);
  in.Field("coinSound", coinSound);
  in.Field("confetti", confetti);
  in.Field("shineDegreesPerSecond", shineDegreesPerSecond);
  in.Field("scoreText", scoreText);
  in.Field("medals", medals);
  in.Field("newBestBadge", newBestBadge);
  in.ReadOnly("moves", moves);
  in.ReadOnly("par", par);
  in.ReadOnly("medalsEarned", medalsEarned);
}

void WinScreen::SetScore(int movesUsed, int levelPar, int hints, int seconds) {
  moves = movesUsed;
  par = levelPar;
  hintsUsed = hints;
  secondsPlayed = seconds;
}

void WinScreen::ShowScore(std::optional<int> level) {
  const bool scored = moves >= 0;
  // A negative moves means no score was given: no medals are worked out, and the text and medal
  // images below are switched off.
  medalsEarned = scored ? LevelMedals::For(moves, par) : 0;
  // The && chain stops early: without a score, or for a daily (no level), Record is not called, so
  // no best rating is touched and the badge stays hidden.
  const bool newBest = scored && level && LevelMedals::Record(*level, UserData::CurrentLevelDifficulty, medalsEarned);
  if (scoreText) {
    scoreText->Object().SetActive(scored);
    scoreText->text = Translations::Of(GetWorld()).Format("winSwapsPar", {std::to_string(moves), std::to_string(par)});
  }
  for (size_t i = 0; i < medals.size(); ++i) {
    Image* medal = medals[i];
    if (!medal) continue;
    medal->Object().SetActive(scored);
    // Medals light from the first on: with 2 earned, indexes 0 and 1 are lit and index 2 is
    // dimmed.
    ShowMedal(*medal, static_cast<int>(i) < medalsEarned);
  }
  if (newBestBadge) newBestBadge->SetActive(newBest);
}

void WinScreen::OnEnable() {
  SlideIn();
  CreditWin();
  if (coinSound) coinSound->Play();
  if (confetti) confetti->Burst();
}

void WinScreen::SlideIn() {
  for (UiRect* rect : {ribbon.Get(), shine.Get()}) {
    if (!rect) continue;
    const float restY = rect->anchoredPosition.y;
    rect->anchoredPosition = {0, kSlideStartY};
    AnchorPosYTo(*rect, restY, kSlideSeconds);
  }
  if (card) {
    // The rest height is read on the first enabling only. The lines below lower the card by 1200,
    // so a later reading could take the lowered place for the rest.
    if (!cardRestKnown) cardRestY = card->anchoredPosition.y;
    cardRestKnown = true;
    card->anchoredPosition.y = cardRestY + kCardDropY;
    cardWait = cardDelaySeconds;
  }
}

void WinScreen::CreditWin() {
  // The daily path returns before the level record, the completion event and the picture
  // collection are reached.
  if (const DailyPuzzle* daily = DailyPlay::Of(GetWorld()).Playing(DailyGame::Swap)) {
    CreditDaily(*daily);
    return;
  }
  const int difficulty = UserData::CurrentLevelDifficulty;
  const int reward = CoinsFor(difficulty);
  UserData::AddMoney(reward);
  if (crystalsCountToAdd) crystalsCountToAdd->text = "+" + std::to_string(reward);
  // Read back after AddMoney, so the text shows the stored balance with the reward in it, even
  // where the sum was stopped at its limit.
  if (crystalsCount) crystalsCount->text = std::to_string(UserData::Money());

  const int level = UserData::LastLevelPlayed();
  UserData::SetLevelInfo(level, difficulty);
  ShowScore(level);
  // max turns the -1 of a missing score into 0, so no negative move count reaches the statistics.
  PlayStats(UserData::BoundStore())
      .RecordSolve(PlayStats::SwapLine(difficulty), secondsPlayed, std::max(moves, 0), hintsUsed, LocalDay::Today());
  Log::Info("UserData.LastLevelPlayed " + std::to_string(level) + " UserData.CurrentLevelDifficulty " +
            std::to_string(difficulty));

  if (AdsController* ads = AdsController::instance) ads->ShowInterstitial();
  AnalyticsEvents::OnLevelCompleted.Raise(level);

  const int collection = UserData::PreviousCollection();
  const int picture = UserData::PreviousImage();
  UserData::CollectPicture(collection, picture);
}

// A daily is no level: no level record or medal record is written, and it counts on the daily line.
void WinScreen::CreditDaily(const DailyPuzzle& daily) {
  const int coins = CreditDailySolve(daily, DailyPlay::Of(GetWorld()).picture);
  if (crystalsCountToAdd) crystalsCountToAdd->text = "+" + std::to_string(coins);
  if (crystalsCount) crystalsCount->text = std::to_string(UserData::Money());
  ShowScore(std::nullopt);
  PlayStats(UserData::BoundStore())
      .RecordSolve(PlayStats::DailyLine(), secondsPlayed, std::max(moves, 0), hintsUsed,
                   daily.StreakDay(LocalDay::Today()));
  if (AdsController* ads = AdsController::instance) ads->ShowInterstitial();
}

void WinScreen::OnStart() {
  Ref<WinScreen> self = this;
  if (nextBtn)
    nextBtn->onClick.AddListener([self] {
      if (self) self->OnNextLevel();
    });
  if (homeBtn)
    homeBtn->onClick.AddListener([self] {
      if (self) self->OnHome();
    });
}

void WinScreen::OnUpdate() {
  const float dt = GetWorld().GetTime().deltaTime;
  // An interstitial may cover the screen first: the wait starts once it is gone.
  if (card && cardWait >= 0 && !Pointer::Of(GetWorld()).IsBlocked()) {
    cardWait -= dt;
    // Falling below 0 also closes the condition above, so the rise starts once per enabling. With
    // a wait of 0.6 s and frames of 0.25 s, cardWait goes 0.35, 0.10, -0.15 and the card rises on
    // the third frame.
    if (cardWait < 0) AnchorPosYTo(*card, cardRestY, kSlideSeconds);
  }
  if (!shine || shineDegreesPerSecond == 0) return;
  // fmod keeps the angle within one turn, so it doesn't grow and lose float precision on a screen
  // left open; at 12 degrees a second a turn takes 30 s.
  shineAngle = std::fmod(shineAngle + shineDegreesPerSecond * dt, 360.0f);
  shine->GetTransform().SetLocalEulerAngles({0, 0, shineAngle});
}

// After a daily, "next" is the menu: the next puzzle of a daily is the calendar's choice.
void WinScreen::OnNextLevel() {
  const bool daily = DailyPlay::Of(GetWorld()).active.has_value();
  GetWorld().LoadScene(daily ? kMenuScene : kLevelScene);
}

void WinScreen::OnHome() { GetWorld().LoadScene(kMenuScene); }

}  // namespace jig
