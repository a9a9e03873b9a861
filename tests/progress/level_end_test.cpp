// The end of a level in the real level scene: the completion event hides the top bar and the
// options panel and shows the win screen, which credits the win once even when the event comes
// twice; the options panel's buttons are wired to the panel's component.
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "progress/level_medals.h"
#include "progress/options.h"
#include "progress/top_panel.h"
#include "progress/win_screen.h"
#include "progress_test_world.h"
#include "scenarios/swap_scenarios.h"
#include "shared/global_game_events.h"
#include "swap/puzzles_group.h"

namespace jig::test {
namespace {

class LevelEndTest : public ProgressWorld {
 protected:
  LevelEndTest() {
    world.RegisterScene(1, [this](World& w) {
      ++levelLoads;
      BuildLevelScene(w);
    });
  }
  void StartLevel(int difficulty) {
    UserData::CurrentLevelDifficulty = difficulty;
    world.LoadSceneNow(1);
    Step(2);
  }
  bool Shown(const std::string& path) { return Find(path)->ActiveInHierarchy(); }
};

TEST_F(LevelEndTest, ACompletionComingTwiceShowsTheWinScreenOnceAndPaysOnce) {
  UserData::SetMoney(10);
  StartLevel(2);
  ASSERT_TRUE(Shown("Canvas/TopPanel"));
  ASSERT_FALSE(Shown("Canvas/WinScreen"));
  Find("Canvas/OptionsPanel")->SetActive(true);  // the player had the options open

  GlobalGameEvents::OnPuzzleCompleted.Raise();
  Step();
  GlobalGameEvents::OnPuzzleCompleted.Raise();
  Step();

  EXPECT_FALSE(Shown("Canvas/TopPanel"));
  EXPECT_FALSE(Shown("Canvas/OptionsPanel"));
  EXPECT_TRUE(Shown("Canvas/WinScreen"));
  EXPECT_EQ(UserData::Money(), 50);
  EXPECT_EQ(UserData::GetLevelInfo(0), 2);
  EXPECT_EQ(Get<Text>("Canvas/WinScreen/Card/Reward/RewardText")->text, "+40");
  EXPECT_EQ(UserData::GetImageCollectionCount(UserData::PreviousCollection()), 1);
}

TEST_F(LevelEndTest, TheLevelSceneWiresItsPanelsToTheirComponents) {
  StartLevel(1);
  auto* options = Get<Options>("Canvas/OptionsPanel");
  auto* top = Get<TopPanel>("Canvas/TopPanel");
  auto* win = Get<WinScreen>("Canvas/WinScreen");
  ASSERT_TRUE(options && top && win);
  EXPECT_TRUE(options->restartBtn && options->exitBtn && options->musicBtn && options->hapticBtn && options->resumeBtn);
  EXPECT_TRUE(top->optionsBtn && top->helpBtn && top->crystalsCount);
  EXPECT_TRUE(win->crystalsCount && win->crystalsCountToAdd && win->homeBtn && win->nextBtn && win->ribbon &&
              win->shine);

  // The options button opens the panel; its restart button replays the same picture.
  const int picture = UserData::PreviousImage();
  Tap(&top->optionsBtn->Object());
  ASSERT_TRUE(Shown("Canvas/OptionsPanel"));
  Tap(&options->restartBtn->Object());
  Step(2);
  EXPECT_EQ(levelLoads, 2);
  EXPECT_EQ(UserData::PreviousImage(), picture);
  EXPECT_EQ(UserData::Restart(), 0);  // the replay has started and cleared it
}

// Every level at every difficulty, solved the shortest way in the real level scene: the card shows
// the swaps used against par with three medals lit, and the rating is kept as the level's best.
TEST_F(LevelEndTest, EveryLevelSolvedAtParShowsThreeMedalsAndKeepsThem) {
  for (int difficulty = 1; difficulty <= 3; ++difficulty) {
    for (int level = 0; level < UserData::kLevelCount; ++level) {
      // The level scene plays the first level without a record.
      for (int before = 0; before < UserData::kLevelCount; ++before) UserData::SetLevelInfo(before, before < level);
      StartLevel(difficulty);
      PuzzleStage stage;
      stage.puzzleParent = Find("Grid/Pieces");
      ASSERT_NE(stage.puzzleParent, nullptr);
      const int par = stage.puzzleParent->GetComponent<PuzzlesGroup>()->par;
      ASSERT_GT(par, 0);
      ASSERT_EQ(UserData::LastLevelPlayed(), level);
      test::SolveByDragging(game, stage);
      Step(2);
      const std::string what = "level " + std::to_string(level) + " difficulty " + std::to_string(difficulty);
      ASSERT_TRUE(Shown("Canvas/WinScreen")) << what;
      auto* win = Get<WinScreen>("Canvas/WinScreen");
      EXPECT_EQ(win->MedalsEarned(), 3) << what;
      EXPECT_EQ(LevelMedals::Best(level, difficulty), 3) << what;
      EXPECT_EQ(Get<Text>("Canvas/WinScreen/Card/Score/ScoreText")->text,
                std::to_string(par) + " SWAPS / PAR " + std::to_string(par))
          << what;
      EXPECT_EQ(Get<Image>("Canvas/WinScreen/Card/Score/Medal3")->color.a, 1.0f) << what;
    }
  }
}

TEST_F(LevelEndTest, ASlowWinEarnsFewerMedalsAndNeverLowersTheBest) {
  LevelMedals::Record(0, 1, 2);
  StartLevel(1);
  auto* group = Find("Grid/Pieces")->GetComponent<PuzzlesGroup>();
  group->swapsMade = group->par * 2 + 1;  // far over par
  GlobalGameEvents::OnPuzzleCompleted.Raise();
  Step();
  auto* win = Get<WinScreen>("Canvas/WinScreen");
  EXPECT_EQ(win->MedalsEarned(), 1);
  EXPECT_EQ(LevelMedals::Best(0, 1), 2);
  EXPECT_FALSE(Find("Canvas/WinScreen/Card/Score/NewBest")->ActiveSelf());
  EXPECT_EQ(Get<Image>("Canvas/WinScreen/Card/Score/Medal1")->color.a, 1.0f);
  EXPECT_LT(Get<Image>("Canvas/WinScreen/Card/Score/Medal2")->color.a, 1.0f);
}

}  // namespace
}  // namespace jig::test
