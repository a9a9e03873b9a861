// WinScreen: the swap puzzle's level-complete screen. Its object stays hidden while the level is
// played; the level controller shows it when the puzzle is solved, and every enabling credits one
// win: the ribbon and shine slide in, the coins for the difficulty are added ("+N" and the new
// balance), the level's record is written, an interstitial is asked for, the completion is reported
// and the picture joins its collection; a coin sound and a confetti burst go with it. So nothing but
// a finished level may enable it. Its next button plays on at the same difficulty, home goes to the menu.
// A daily puzzle's win pays its coins, marks the daily solved and counts on the daily line instead of
// writing a level record; its next button goes back to the menu.
// Given the swaps used and par before it is shown, it rates the win in medals (LevelMedals), keeps
// the best rating and shows "N SWAPS / PAR P" with the medals earned lit.
// The card with the reward and the buttons (optional) rises from below a moment after no advert
// covers the screen any more, so the player first sees the picture they solved.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace jig {

class Text;
class Button;
class UiRect;
class AudioSource;
class UiConfetti;
class Image;
struct DailyPuzzle;

class WinScreen final : public Component {
  JIG_COMPONENT(WinScreen)

 public:
  // Coins a win is worth: 50 at difficulty 3, 40 at 2, 30 at anything else.
  static int CoinsFor(int difficulty);
  // Where the ribbon and shine start their slide (their x is reset to 0 too).
  static constexpr float kSlideStartY = 1000;
  static constexpr float kSlideSeconds = 0.7f;

  void Describe(Inspector& in) override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  // The score of the win about to be shown (swaps used with the hints, par, the hints among them and
  // the seconds played); without it the card shows no medals and the statistics count no moves.
  void SetScore(int movesUsed, int levelPar, int hints = 0, int seconds = 0);
  int MedalsEarned() const { return medalsEarned; }

  Ref<Text> scoreText;
  std::vector<Ref<Image>> medals;  // lit for each medal earned, dimmed otherwise
  Ref<SceneObject> newBestBadge;   // shown when the rating beats the level's best at this difficulty

  Ref<Text> crystalsCount;       // the balance after the reward
  Ref<Text> crystalsCountToAdd;  // "+N"
  Ref<Button> homeBtn;
  Ref<Button> nextBtn;
  Ref<UiRect> ribbon;
  Ref<UiRect> shine;
  Ref<UiRect> card;
  float cardDelaySeconds = 0.6f;
  static constexpr float kCardDropY = -1200;  // where the card waits, below its rest
  // The celebration; each is optional.
  Ref<AudioSource> coinSound;
  Ref<UiConfetti> confetti;
  float shineDegreesPerSecond = 12;  // the shine turns slowly behind the reward

 private:
  void SlideIn();
  void CreditWin();
  void CreditDaily(const DailyPuzzle& daily);
  // The medals of the score; a level's best rating is kept (none for a daily).
  void ShowScore(std::optional<int> level);
  int moves = -1;  // -1: no score given
  int par = 0;
  int hintsUsed = 0;
  int secondsPlayed = 0;
  int medalsEarned = 0;
  void OnNextLevel();
  void OnHome();
  float shineAngle = 0;
  float cardRestY = 0;
  bool cardRestKnown = false;
  float cardWait = -1;  // seconds left before the card rises; negative when it is not waiting
};

}  // namespace jig
