// The level scene as the player enters it: which level, picture, shape and grid LevelCore chooses,
// what it stores and logs, the replay, the fall-backs for stored indexes out of range, and the end of
// the level. Each test loads the real scene 1 into a headless world.
#include "swap/level_core.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "progress/user_data.h"
#include "scenarios/game_test_world.h"
#include "scenes/level_scene.h"
#include "shared/analytics_events.h"
#include "shared/global_game_events.h"
#include "swap/puzzle_grid.h"
#include "swap/puzzles_group.h"

namespace jig {
namespace {

// Registers the real level scene as number 1 but does not load it, so a test can first set the
// stored values the scene reads as it starts. Core(), Grid() and the label helpers dereference
// what they find and therefore need Load() first.
class LevelSceneTest : public ::testing::Test {
 protected:
  explicit LevelSceneTest(uint64_t seed = 1234) : t(seed) { t.world.RegisterScene(1, BuildLevelScene); }

  // Steps one frame after loading, so checks see the scene once it has run. Tests call it
  // repeatedly to enter the level anew with changed stored values.
  void Load() {
    t.world.LoadSceneNow(1);
    t.Step();
  }
  // Searches inactive objects too, because the options panel and the win screen start hidden.
  SceneObject* Find(const char* path) const { return t.world.FindIncludingInactive(path); }
  LevelCore& Core() const { return *t.world.FindObjectOfType<LevelCore>(); }
  PuzzleGrid& Grid() const { return *t.world.FindObjectOfType<PuzzleGrid>(); }
  std::string LabelText(const char* path) const { return Find(path)->GetComponent<Text>()->text; }
  int PieceCount() const { return Find("Grid/Pieces")->GetTransform().ChildCount(); }
  // Level and fragment must match on the same line, so a fall-back logged as an error does not
  // pass for a warning.
  bool Logged(const std::string& fragment, LogLevel level) const {
    for (const LogLine& line : t.log.Lines()) {
      if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
  }

  test::GameTestWorld t;
};

TEST_F(LevelSceneTest, AFreshInstallationStartsLevelOneWithFrameZeroAndADrawnPicture) {
  Load();
  EXPECT_EQ(LabelText("Canvas/TopPanel/LevelText"), "LEVEL 1");
  EXPECT_EQ(LabelText("Canvas/TopPanel/Coins/CoinsText"), "0");
  EXPECT_EQ(UserData::LastLevelPlayed(), 0);
  EXPECT_EQ(UserData::FrameSelected, -1);
  EXPECT_EQ(Find("Grid/Frame")->GetComponent<SpriteRenderer>()->sprite->name, "Frames/0");
  // The drawn indexes are read back from the store and compared with what the grid shows, which
  // proves that the stored values describe the picture on screen and a replay can rely on them.
  const int c = UserData::PreviousCollection(), d = UserData::PreviousImage(), e = UserData::PreviousMask();
  ASSERT_GE(c, 0);
  ASSERT_LT(c, 7);
  EXPECT_GE(e, 0);
  EXPECT_LT(e, 3);
  EXPECT_EQ(static_cast<int>(Grid().type), e);
  EXPECT_EQ(Grid().sprite->name, "PuzzleImages/" + Core().categories[static_cast<size_t>(c)] + "/" + std::to_string(d));
  EXPECT_EQ(Grid().gridSize, (Vec2i{2, 3}));
  EXPECT_GT(PieceCount(), 0);
  EXPECT_TRUE(t.log.Contains("UserData.Restart 0 UserData.PreviousImage 0"));
  EXPECT_EQ(UserData::Restart(), 0);
  // The store holds exactly the keys this start writes.
  for (const char* key : {"LastLevelPlayed", "PreviousImage", "PreviousMask", "PreviousCollection", "Restart"}) {
    EXPECT_TRUE(t.store->HasKey(key)) << key;
  }
}

TEST_F(LevelSceneTest, TheLevelIsTheFirstWithoutACompletionRecord) {
  // The menu's stored level never decides. With levels 0 and 2 completed and 2 stored, the gap at
  // 1 is chosen; with no records, a stored 7 still gives level 0.
  struct Case {
    std::vector<int> completed;
    int menuStored;
    int level;
  } cases[] = {{{0, 1, 2, 3, 4}, 12, 5}, {{0, 2}, 2, 1}, {{}, 7, 0}};
  for (const Case& c : cases) {
    // Records outlive a load, so each case clears all of them first. The completed ones then get
    // values from 1 to 3 (level 4 gets 2), since any of these counts as completion.
    for (int l = 0; l < UserData::kLevelCount; ++l) UserData::SetLevelInfo(l, 0);
    for (int l : c.completed) UserData::SetLevelInfo(l, 1 + l % 3);
    UserData::SetLastLevelPlayed(c.menuStored);
    Load();
    EXPECT_EQ(UserData::LastLevelPlayed(), c.level);
    EXPECT_EQ(LabelText("Canvas/TopPanel/LevelText"), "LEVEL " + std::to_string(c.level + 1));
  }
  for (int l = 0; l < UserData::kLevelCount; ++l) UserData::SetLevelInfo(l, 3);
  Load();
  EXPECT_EQ(UserData::LastLevelPlayed(), 0) << "all 30 completed: level 0 again";
  EXPECT_EQ(LabelText("Canvas/TopPanel/LevelText"), "LEVEL 1");
}

TEST_F(LevelSceneTest, TheDifficultyGivesTheGridSize) {
  // Only 2 and 3 enlarge the grid; 4 and -1 lie outside the known difficulties and get the same 2
  // x 3 as 0 and 1.
  const std::pair<int, Vec2i> cases[] = {{0, {2, 3}}, {1, {2, 3}}, {2, {3, 4}}, {3, {4, 5}}, {4, {2, 3}}, {-1, {2, 3}}};
  for (const auto& [difficulty, size] : cases) {
    UserData::CurrentLevelDifficulty = difficulty;
    Load();
    EXPECT_EQ(Grid().gridSize, size) << "difficulty " << difficulty;
    EXPECT_EQ(LevelCore::GridSizeFor(difficulty), size);
  }
}

TEST_F(LevelSceneTest, ARestartReplaysTheStoredPictureAndShape) {
  UserData::SetRestart(1);
  UserData::SetPreviousCollection(3);
  UserData::SetPreviousImage(7);
  UserData::SetPreviousMask(1);
  Load();
  EXPECT_EQ(Grid().sprite->name, "PuzzleImages/Face/7");
  EXPECT_EQ(Grid().type, MasksType::Circle);
  EXPECT_TRUE(t.log.Contains("UserData.Restart 1 UserData.PreviousImage 7"));
  // The flag is used up by the load, so the next level draws anew, while the picture and shape
  // stay stored.
  EXPECT_EQ(UserData::Restart(), 0);
  EXPECT_EQ(UserData::PreviousCollection(), 3);
  EXPECT_EQ(UserData::PreviousImage(), 7);
  EXPECT_EQ(UserData::PreviousMask(), 1);
  // A stored Square comes back as a Square.
  UserData::SetRestart(1);
  // The flag has to be set again because the load above cleared it; collection and picture are
  // still those of the first replay.
  UserData::SetPreviousMask(2);
  Load();
  EXPECT_EQ(Grid().type, MasksType::Square);
}

TEST_F(LevelSceneTest, NewLevelsDrawEveryCategoryAndOnlyThePlayedShapes) {
  std::set<int> categories, shapes, pictures;
  // Restart stays 0, so each load draws. With an even draw, 60 loads miss a given category of the
  // seven with a chance of (6/7)^60, about 1 in 10,000, so the full set can be expected. For
  // pictures a lower bound is enough.
  for (int i = 0; i < 60; ++i) {
    Load();
    categories.insert(UserData::PreviousCollection());
    shapes.insert(UserData::PreviousMask());
    pictures.insert(UserData::PreviousImage());
  }
  EXPECT_EQ(categories, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(shapes, (std::set<int>{0, 1, 2}));
  EXPECT_GE(pictures.size(), 6u);
}

TEST_F(LevelSceneTest, StoredIndexesOutsideTheirListsFallBackWithAWarning) {
  // Each case puts one index out of range and keeps the others valid, so the warning can only come
  // from that one. A frame of -1 means none was selected and is valid.
  struct Case {
    const char* what;
    int frameSelected, collection, image;
  } cases[] = {
      {"frame", 99, 0, 0}, {"collection", -1, 9, 0}, {"negative collection", -1, -2, 0}, {"picture", -1, 2, 99}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, or a warning left by the one before would satisfy the checks below.
    t.log.Clear();
    UserData::FrameSelected = c.frameSelected;
    UserData::SetRestart(1);
    UserData::SetPreviousCollection(c.collection);
    UserData::SetPreviousImage(c.image);
    UserData::SetPreviousMask(2);
    Load();
    EXPECT_TRUE(t.log.ContainsAny("LevelCore:")) << "a warning names the fall-back";
    EXPECT_TRUE(Logged("is outside", LogLevel::Warning));
    EXPECT_NE(Find("Grid/Frame")->GetComponent<SpriteRenderer>()->sprite, nullptr);
    if (c.frameSelected >= 0) {
      EXPECT_EQ(Find("Grid/Frame")->GetComponent<SpriteRenderer>()->sprite->name, "Frames/0");
    }
    EXPECT_GE(UserData::PreviousCollection(), 0);
    EXPECT_LT(UserData::PreviousCollection(), 7);
    EXPECT_GE(UserData::PreviousImage(), 0);
    EXPECT_LT(UserData::PreviousImage(), 8);
    // The stored shape 2 is Square, which fills the whole 2 x 3 grid: 6 pieces.
    EXPECT_EQ(PieceCount(), 6);
  }
}

TEST_F(LevelSceneTest, AStoredShapeWithoutMaskFallsBackToADrawnShape) {
  for (int stored : {4, 5, 17, -1}) {
    SCOPED_TRACE(stored);
    t.log.Clear();
    UserData::SetRestart(1);
    UserData::SetPreviousCollection(0);
    UserData::SetPreviousImage(0);
    UserData::SetPreviousMask(stored);
    Load();
    EXPECT_TRUE(Logged("PreviousMask " + std::to_string(stored) + " is outside", LogLevel::Warning));
    // The bad shape must be replaced before a sprite is looked up for it, so the warning may not
    // be followed by an error about a missing mask.
    EXPECT_FALSE(Logged("has no mask sprite", LogLevel::Error));
    const int drawn = UserData::PreviousMask();
    EXPECT_GE(drawn, 0);
    EXPECT_LE(drawn, 2);
    EXPECT_EQ(static_cast<int>(Grid().type), drawn);
    // A lower bound instead of 6, because the shape is drawn and not known beforehand.
    EXPECT_GE(PieceCount(), 4) << "a level that can be played";
    EXPECT_EQ(UserData::PreviousImage(), 0) << "the rest of the replay is kept";
    EXPECT_EQ(UserData::Restart(), 0);
  }
}

TEST_F(LevelSceneTest, TheLevelStartIsReported) {
  std::vector<int> started;
  AnalyticsEvents::OnLevelStart.Add(this, [&](int level) { started.push_back(level); });
  // Completing level 0 makes index 1 the next level. The event carries that index, not the number
  // on the label, which would be 2.
  UserData::SetLevelInfo(0, 2);
  Load();
  // The event is global and the listener writes to a local vector, so it must be removed before
  // the test returns.
  AnalyticsEvents::OnLevelStart.Remove(this);
  EXPECT_EQ(started, std::vector<int>{1});
}

TEST_F(LevelSceneTest, CompletionSwapsTheBarsForTheWinScreenOnce) {
  UserData::SetMoney(100);
  Load();
  EXPECT_EQ(LabelText("Canvas/TopPanel/Coins/CoinsText"), "100");
  SceneObject* top = Find("Canvas/TopPanel");
  SceneObject* options = Find("Canvas/OptionsPanel");
  SceneObject* win = Find("Canvas/WinScreen");
  EXPECT_TRUE(top->ActiveSelf());
  EXPECT_FALSE(options->ActiveSelf());
  EXPECT_FALSE(win->ActiveSelf());
  options->SetActive(true);  // the player had the options open
  GlobalGameEvents::OnPuzzleCompleted.Raise();
  t.Step();
  GlobalGameEvents::OnPuzzleCompleted.Raise();  // a swap still animating finishes after the last one
  t.Step();
  EXPECT_FALSE(top->ActiveSelf());
  EXPECT_FALSE(options->ActiveSelf());
  EXPECT_TRUE(win->ActiveSelf());
  // 100 plus one reward of 30; crediting the second event as well would give 160.
  EXPECT_EQ(UserData::Money(), 130) << "the win is credited once";
  EXPECT_EQ(Find("Sounds/Complete")->GetComponent<AudioSource>()->PlayCount(), 1);
}

TEST_F(LevelSceneTest, LeavingTheSceneStopsListeningForCompletion) {
  // Taken before the load, so the checks compare against whatever listeners already exist instead
  // of assuming zero.
  const size_t before = GlobalGameEvents::OnPuzzleCompleted.ListenerCount();
  Load();
  EXPECT_EQ(GlobalGameEvents::OnPuzzleCompleted.ListenerCount(), before + 1);
  // An empty scene is enough: loading it tears down the level, which must take its listener along.
  t.world.RegisterScene(9, [](World&) {});
  t.world.LoadSceneNow(9);
  EXPECT_EQ(GlobalGameEvents::OnPuzzleCompleted.ListenerCount(), before);
  GlobalGameEvents::OnPuzzleCompleted.Raise();  // nobody left to touch the old scene
}

TEST_F(LevelSceneTest, TheHintButtonSpendsAHint) {
  Load();
  PuzzlesGroup& group = *t.world.FindObjectOfType<PuzzlesGroup>();
  // Two hints are there at the start. Each accepted click must lower the group's count and the
  // badge together, and at 0 Click() returns false.
  Button* hint = Find("Canvas/TopPanel/HintButton")->GetComponent<Button>();
  EXPECT_EQ(LabelText("Canvas/TopPanel/HintButton/Badge/HintsCount"), "2");
  EXPECT_TRUE(hint->Click());
  EXPECT_EQ(group.hintsCount, 1);
  EXPECT_EQ(LabelText("Canvas/TopPanel/HintButton/Badge/HintsCount"), "1");
  t.StepSeconds(0.3f);
  EXPECT_TRUE(hint->Click());
  EXPECT_EQ(LabelText("Canvas/TopPanel/HintButton/Badge/HintsCount"), "0");
  EXPECT_FALSE(hint->Click()) << "spent: the button no longer takes taps";
}

TEST_F(LevelSceneTest, TheCameraKeepsTheWholePictureInViewOnAnyScreenShape) {
  // The expected size is the larger of 8 and 4.5 times height over width, which keeps a half width
  // of at least 4.5 units in view. For 1080 x 2340 that is 4.5 * 2.1667 = 9.75, for 600 x 1600 it
  // is 12; on the landscape screen 8 wins.
  struct Case {
    Vec2i screen;
    float size;
  } cases[] = {{{1080, 1920}, 8}, {{540, 960}, 8}, {{1080, 2340}, 9.75f}, {{1920, 1080}, 8}, {{600, 1600}, 12}};
  for (const Case& c : cases) {
    t.world.SetScreenSize(c.screen);
    Load();
    Camera* camera = Camera::Main(t.world);
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(camera->orthographicSize, c.size, 1e-4) << c.screen.x << "x" << c.screen.y;
    // The backdrop covers the whole view.
    const Vec2 backdrop = Find("Backdrop")->GetComponent<SpriteRenderer>()->Size();
    // The orthographic size is half the view height, so the view is twice that high and its width
    // follows from the screen's aspect: at 1920 x 1080, 16 high and about 28.4 wide.
    EXPECT_GE(backdrop.y, 2 * c.size);
    EXPECT_GE(backdrop.x, 2 * c.size * c.screen.x / c.screen.y);
  }
}

}  // namespace
}  // namespace jig
