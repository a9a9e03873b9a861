// The level scene's options panel: restart, exit, resume and the remembered sound switch.
#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "progress/options.h"
#include "progress/sound_setting.h"
#include "progress_test_world.h"

namespace jig::test {
namespace {

// Builds an active panel on a canvas of its own. The component is added before its fields are
// filled, so they must all be set before the first Step; the tests run that Step before they use
// the panel.
Options* MakeOptions(World& world) {
  SceneObject* canvas = CreateCanvas(world, "Canvas");
  SceneObject* root = CreateUiObject(world, "Options", canvas);
  root->GetComponent<UiRect>()->SetStretch();
  auto* options = root->AddComponent<Options>();
  // The lambda adds 160 before each use, so the buttons sit at x = -240, -80, 80, 240 and 400. At
  // 140 wide they keep a gap of 20, and a tap on one centre cannot touch a neighbour.
  float x = -400;
  auto button = [&](const char* name) {
    SceneObject* o = CreateUiObject(world, name, root);
    o->GetComponent<UiRect>()->SetFixed({0.5f, 0.5f}, {x += 160, 0}, {140, 140});
    o->AddComponent<Image>();
    return o->AddComponent<Button>();
  };
  options->restartBtn = button("Restart");
  options->exitBtn = button("Exit");
  options->musicBtn = button("Music");
  options->hapticBtn = button("Haptic");
  options->resumeBtn = button("Resume");
  SceneObject* icon = CreateUiObject(world, "Icon", &options->musicBtn->Object());
  options->musicIcon = icon->AddComponent<Image>();
  options->musicOff = CreateUiObject(world, "OffSlash", &options->musicBtn->Object());
  return options;
}

class OptionsTest : public ProgressWorld {
 protected:
  OptionsTest() : options(MakeOptions(world)) {}
  AudioDevice& Audio() { return *EngineContext::Of(world).audio; }
  // Off reads at a glance: the icon is dimmed and slashed.
  static bool Dimmed(Options* o) {
    const bool dimmed = o->musicIcon->color.a < 1;
    EXPECT_EQ(o->musicOff->ActiveSelf(), dimmed) << "the slash shows exactly while the sound is off";
    return dimmed;
  }
  // Points to a component that lives in the world, so it must not be used after a scene load has
  // removed the panel.
  Options* options;
};

TEST_F(OptionsTest, RestartReplaysTheSamePictureThroughTheLevelScene) {
  UserData::SetPreviousImage(5);
  Step();
  Tap(&options->restartBtn->Object());
  // The flag stays at 1 because scene 1 is just a counter in this fixture. Together with the kept
  // picture index it tells the level scene to repeat picture 5.
  EXPECT_EQ(UserData::Restart(), 1);
  EXPECT_EQ(UserData::PreviousImage(), 5);
  EXPECT_EQ(levelLoads, 1);
  EXPECT_EQ(menuLoads, 0);
}

TEST_F(OptionsTest, ExitLeavesForTheMenuAndResumeClosesThePanel) {
  Step();
  Tap(&options->resumeBtn->Object());
  EXPECT_FALSE(options->Object().ActiveSelf());
  // Both counters can only grow, so a sum of zero proves that neither scene was loaded.
  EXPECT_EQ(levelLoads + menuLoads, 0);
  options->Object().SetActive(true);
  Step();
  // Opening the panel again never doubles a handler.
  for (Button* b :
       {options->restartBtn.Get(), options->exitBtn.Get(), options->resumeBtn.Get(), options->musicBtn.Get()}) {
    EXPECT_EQ(b->onClick.ListenerCount(), 1);
  }
  Tap(&options->exitBtn->Object());  // the menu load takes the panel with it
  EXPECT_EQ(menuLoads, 1);
  EXPECT_EQ(levelLoads, 0);
  // Leaving for the menu must not set the flag that marks a replay.
  EXPECT_EQ(UserData::Restart(), 0);
}

TEST_F(OptionsTest, TheMusicButtonSwitchesTheSoundAndTheChoiceIsRemembered) {
  Step();
  EXPECT_FALSE(Dimmed(options));
  Tap(&options->musicBtn->Object());
  EXPECT_TRUE(Audio().IsMuted());
  EXPECT_TRUE(Dimmed(options));
  // The default of -1 tells a missing key apart from a stored 0, which means that the player chose
  // sound on.
  EXPECT_EQ(store->GetInt(kSoundMutedKey, -1), 1);

  // The next run starts unmuted by default; the panel applies the remembered choice.
  Audio().SetMuted(false);
  Options* next = MakeOptions(world);
  Step();
  EXPECT_TRUE(Audio().IsMuted());
  EXPECT_TRUE(Dimmed(next));
  // The first panel's music button lies at the same place. One press must reach just one of them,
  // as two toggles would leave the sound muted.
  Tap(&next->musicBtn->Object());
  EXPECT_FALSE(Audio().IsMuted());
  EXPECT_EQ(store->GetInt(kSoundMutedKey, -1), 0);
}

TEST_F(OptionsTest, APlayerWhoNeverChoseKeepsTheStartUpSound) {
  Audio().SetMuted(true);  // e.g. muted in the settings file
  Step();
  EXPECT_TRUE(Audio().IsMuted());
  // Showing the panel must not write a choice. Otherwise a start-up setting would be stored as if
  // the player had made it.
  EXPECT_FALSE(store->HasKey(kSoundMutedKey));
  EXPECT_TRUE(Dimmed(options));
  // The press flips the state the device is in, not an assumed default, so from muted it goes to
  // unmuted.
  Tap(&options->musicBtn->Object());
  EXPECT_FALSE(Audio().IsMuted());
}

// Many saved names are prefixes with an index added, such as "LevelInfo4", so being unequal is not
// enough. Neither name may begin with the other.
TEST(SoundSetting, TheKeyIsApartFromEverySavedKey) {
  const std::string key = kSoundMutedKey;
  for (const std::string saved : {"LastLevelPlayed", "Money", "Restart", "PreviousMask", "PreviousImage",
                                  "PreviousCollection", "LevelInfo", "FrameInfo", "ImageInfo", "CollectionCountInfo",
                                  "puzzleCompleto", "puzzleGuardado", "amountPuzzlesTotal", "yaUsoBotonSort"}) {
    EXPECT_FALSE(key.starts_with(saved)) << saved;
    EXPECT_FALSE(saved.starts_with(key)) << saved;
  }
}

}  // namespace
}  // namespace jig::test
