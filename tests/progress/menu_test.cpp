// The main menu as a player finds it: header, level list, difficulty panel, built by the real
// scene builder over a store prepared for each case.
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event_system.h"
#include "progress/level_button.h"
#include "progress/level_medals.h"
#include "progress/level_panel.h"
#include "progress/levels_manager.h"
#include "progress_test_world.h"
#include "scenes/menu_scene.h"
#include "services/banner_slot.h"

namespace jig::test {
namespace {

// Level indexes count from zero while the objects in the list are named from one: LevelPath(0)
// ends in "/Level1" and LevelPath(29) in "/Level30".
std::string LevelPath(int level) { return std::string(menu::kLevelList) + "/Level" + std::to_string(level + 1); }

class MenuTest : public ProgressWorld {
 protected:
  // The base constructor has already registered scene 0 as a bare counter. Registering the real
  // builder over it keeps the count in menuLoads and makes LoadMenu create the objects that the
  // accessors below look up.
  MenuTest() { UseRealMenu(); }

  std::string Stars() { return Get<Text>(menu::kStarsLabel)->text; }
  std::string PlayLabel() { return Get<Text>(std::string(menu::kPlayButton) + "/Label")->text; }
  LevelsManager* List() { return Get<LevelsManager>(menu::kLevelList); }
  LevelPanel* Panel() { return Get<LevelPanel>(menu::kLevelPanel); }
  SceneObject* LevelObject(int level) { return Find(LevelPath(level)); }
  bool PanelShown() { return Find(menu::kLevelPanel)->ActiveInHierarchy(); }

  // Which level buttons the menu made open, judged by what the player sees and what a tap does.
  std::vector<int> OpenLevels() {
    std::vector<int> open;
    for (int level = 0; level < UserData::kLevelCount; ++level) {
      SceneObject* o = LevelObject(level);
      // The sprite is taken as the answer and the other signs are compared with it, so a button
      // that looks open but has no handler, or still shows its lock, is reported with its level.
      const bool looksOpen = o->GetComponent<Image>()->sprite == List()->activeSprite;
      EXPECT_EQ(looksOpen, o->GetComponent<LevelButton>()->IsOpen()) << "level " << level;
      EXPECT_EQ(looksOpen, o->GetComponent<Button>()->onClick.ListenerCount() == 1) << "level " << level;
      EXPECT_EQ(looksOpen, !Find(LevelPath(level) + "/Lock")->ActiveSelf()) << "level " << level;
      if (looksOpen) open.push_back(level);
    }
    return open;
  }
  // Opens the panel through the level's button; `level` must be an open one.
  void OpenPanelFor(int level) {
    // Calls the button itself instead of pressing at its centre as Tap does, so the result does
    // not depend on where the button lies or what covers it. The Step lets the panel run a frame
    // before it is read.
    LevelObject(level)->GetComponent<Button>()->Click();
    Step();
  }
  // The difficulty buttons of the panel that are open (look, face and handler all agree).
  std::vector<int> OpenDifficulties() {
    std::vector<int> open;
    LevelPanel* panel = Panel();
    // Button i starts difficulty i + 1, so a result of {0, 1} means that difficulties 1 and 2 can
    // be played.
    for (int i = 0; i < 3; ++i) {
      Button* b = panel->playBtns[i];
      const bool looksOpen = b->Object().GetComponent<Image>()->sprite == panel->activeSprite;
      // This bites for a closed button: any sprite that is not the active one must be exactly the
      // inactive one, not empty or foreign.
      EXPECT_EQ(looksOpen ? panel->activeSprite : panel->inactiveSprite, b->Object().GetComponent<Image>()->sprite);
      // The order of the children matters: child 0 is the face of an open button and child 1 that
      // of a locked one, and exactly one of them is on.
      EXPECT_EQ(looksOpen, b->GetTransform().Child(0)->Object().ActiveSelf()) << "button " << i;
      EXPECT_EQ(looksOpen, !b->GetTransform().Child(1)->Object().ActiveSelf()) << "button " << i;
      EXPECT_EQ(b->onClick.ListenerCount(), looksOpen ? 1 : 0) << "button " << i;
      if (looksOpen) open.push_back(i);
    }
    return open;
  }
};

TEST_F(MenuTest, HeaderListAndPanelFollowTheRecords) {
  struct Case {
    const char* name;
    std::vector<int> records;  // levels 0.. in order; the rest 0
    const char* stars;
    const char* play;
    std::vector<int> openLevels;
    std::vector<int> level0Difficulties;
  };
  // One record for each of the 30 levels. At 3 stars a level they add up to the 90 in the header.
  const std::vector<int> all3(30, 3), all1(30, 1);
  // Levels are open up to the first one without a record. With {3, 0, 2} that is level 1, so level
  // 2 stays closed although its 2 stars count in the sum of 5. With all levels won the current
  // level falls back to 0 and just that one is open. A record of r opens difficulty buttons 0 to
  // r, at most 2: record 1 gives {0, 1}, and records 2 and 3 give all three.
  const Case cases[] = {
      {"fresh installation", {}, "0/90", "LEVEL 1", {0}, {0}},
      {"level 0 won at 2", {2}, "2/90", "LEVEL 2", {0, 1}, {0, 1, 2}},
      {"level 0 won at 1", {1}, "1/90", "LEVEL 2", {0, 1}, {0, 1}},
      {"a gap after level 0", {3, 0, 2}, "5/90", "LEVEL 2", {0, 1}, {0, 1, 2}},
      {"all completed at 3", all3, "90/90", "LEVEL 1", {0}, {0, 1, 2}},
      {"all completed at 1", all1, "30/90", "LEVEL 1", {0}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Records outlive a scene load, so without this a case with a short list could inherit levels
    // from an earlier, longer one.
    store->DeleteAll();
    int level = 0;
    for (int r : c.records) UserData::SetLevelInfo(level++, r);
    // A value left from earlier play. Loading the menu has to put it back to 1, which is checked
    // before any button is clicked.
    UserData::CurrentLevelDifficulty = 3;
    LoadMenu();
    EXPECT_EQ(Stars(), c.stars);
    EXPECT_EQ(PlayLabel(), c.play);
    EXPECT_EQ(UserData::CurrentLevelDifficulty, 1);
    EXPECT_EQ(OpenLevels(), c.openLevels);
    OpenPanelFor(0);
    EXPECT_TRUE(PanelShown());
    // The panel names the level the scene will play (the current one), as the play button does.
    EXPECT_EQ(Get<Text>(std::string(menu::kLevelPanel) + "/Window/Header/Text")->text, c.play);
    EXPECT_EQ(OpenDifficulties(), c.level0Difficulties);
  }
  // Opening the panel six times must not start a level; that takes a further press on one of its
  // buttons.
  EXPECT_EQ(levelLoads, 0);
}

TEST_F(MenuTest, OpenLevelsShowTheirNumberAndRecordAsStars) {
  SetRecords({3, 1, 2});
  LoadMenu();
  // Level 3 has no record, which makes it the current level: open and numbered, but with no star
  // filled.
  const std::vector<int> filled = {3, 1, 2, 0};
  for (int level = 0; level < 4; ++level) {
    SCOPED_TRACE(level);
    auto* look = LevelObject(level)->GetComponent<LevelButton>();
    EXPECT_TRUE(look->numberText->Object().ActiveSelf());
    EXPECT_EQ(look->numberText->text, std::to_string(level + 1));
    int stars = 0;
    for (const auto& star : look->stars) stars += star->sprite == look->starFilled ? 1 : 0;
    EXPECT_EQ(stars, filled[level]);
  }
  // Level 4 is the first one past the current level 3, so it shows the lock in place of its
  // number.
  auto* locked = LevelObject(4)->GetComponent<LevelButton>();
  EXPECT_FALSE(locked->numberText->Object().ActiveSelf());
  EXPECT_TRUE(locked->lockIcon->ActiveSelf());
}

// Beside the stars (the difficulties won) each level shows its best medals at any difficulty, and
// the list's legend says which mark is which.
TEST_F(MenuTest, OpenLevelsShowTheirBestMedalsBesideTheStars) {
  SetRecords({3, 1, 2});
  LevelMedals::Record(0, 1, 1);
  LevelMedals::Record(0, 3, 2);
  LevelMedals::Record(1, 1, 3);
  LoadMenu();
  // The best is a maximum over the difficulties, not a sum: level 0 has 1 medal at difficulty 1
  // and 2 at difficulty 3, which gives 2. Level 2 has stars but no medals.
  const std::vector<int> best = {2, 3, 0};
  for (int level = 0; level < 3; ++level) {
    SCOPED_TRACE(level);
    auto* look = LevelObject(level)->GetComponent<LevelButton>();
    ASSERT_EQ(look->medals.size(), 3u);
    int lit = 0;
    for (const auto& medal : look->medals) {
      // The three marks appear together as soon as one medal is earned. Those not earned stay
      // visible with a lower alpha, which is why full alpha is what counts as lit.
      EXPECT_EQ(medal->Object().ActiveSelf(), best[level] > 0);
      lit += medal->color.a == 1.0f ? 1 : 0;
    }
    if (best[level] > 0) {
      EXPECT_EQ(lit, best[level]);
    }
  }
  EXPECT_EQ(Get<Text>("Canvas/Levels/Legend/StarsText")->text, "DIFFICULTIES WON");
  EXPECT_EQ(Get<Text>("Canvas/Levels/Legend/MedalsText")->text, "BEST SCORE VS PAR");
}

// The store is empty here, so level 0 is the only open one and level 1 is the nearest locked
// button.
TEST_F(MenuTest, TappingALockedLevelDoesNothing) {
  LoadMenu();
  Tap(LevelObject(1));
  Step();
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(levelLoads, 0);
}

// The same panel object serves every level. Level 0 at record 3 binds all three buttons, and
// opening it for level 1, which has no record, must take the handlers off buttons 1 and 2 as well
// as change their look.
TEST_F(MenuTest, ReopeningThePanelForAnotherLevelLocksAndUnbindsItsButtons) {
  SetRecords({3});
  LoadMenu();
  Tap(LevelObject(0));
  EXPECT_EQ(OpenDifficulties(), (std::vector<int>{0, 1, 2}));
  Tap(Find(std::string(menu::kLevelPanel) + "/Window/CloseButton"));
  EXPECT_FALSE(PanelShown());

  Tap(LevelObject(1));
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(Get<Text>(std::string(menu::kLevelPanel) + "/Window/Header/Text")->text, "LEVEL 2");
  EXPECT_EQ(OpenDifficulties(), (std::vector<int>{0}));
  for (int locked : {2, 1}) {
    Tap(&Panel()->playBtns[locked]->Object());
    Step();
    ASSERT_EQ(levelLoads, 0) << "locked button " << locked;
  }
  // The menu set the difficulty to 1 when it loaded. A handler left over on button 1 or 2 would
  // have changed it to 2 or 3.
  EXPECT_EQ(UserData::CurrentLevelDifficulty, 1);
}

// If each opening added a handler without removing the last one, the tap after the fourth opening
// would load the level four times. Record 2 leaves all three buttons open, and button 1 stands for
// difficulty 2.
TEST_F(MenuTest, ADifficultyButtonAfterSeveralOpeningsLoadsTheLevelOnceAtItsDifficulty) {
  SetRecords({2});
  LoadMenu();
  for (int i = 0; i < 3; ++i) {
    OpenPanelFor(0);
    Panel()->Close();
    Step();
  }
  OpenPanelFor(0);
  Tap(&Panel()->playBtns[1]->Object());
  Step();
  EXPECT_EQ(levelLoads, 1);
  EXPECT_EQ(UserData::CurrentLevelDifficulty, 2);
}

TEST_F(MenuTest, ThePlayButtonStartsTheCurrentLevelAtDifficultyOne) {
  SetRecords({3, 3});
  UserData::CurrentLevelDifficulty = 3;  // as left by the last level played
  LoadMenu();
  Tap(Find(menu::kPlayButton));
  Step();
  EXPECT_EQ(levelLoads, 1);
  EXPECT_EQ(UserData::CurrentLevelDifficulty, 1);
}

TEST_F(MenuTest, EveryButtonOfTheFirstScreenCanBeReachedByATap) {
  // Seven records open levels 0 to 7, so the ten levels tried below include two locked ones. Those
  // must be found by the hit search too.
  SetRecords({1, 1, 1, 1, 1, 1, 1});
  LoadMenu();
  std::vector<std::string> paths = {menu::kPlayButton, menu::kFramesButton, menu::kCollectionsButton,
                                    menu::kJigsawButton};
  for (int level = 0; level < 10; ++level) paths.push_back(LevelPath(level));
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    SceneObject* o = Find(path);
    ASSERT_NE(o, nullptr);
    // Asks the event system which button a touch at the centre would reach. A button that is
    // active but covered by another object fails here, which a direct Click would not show.
    EXPECT_EQ(UiEventSystem::Of(world).ButtonAt(o->GetComponent<UiRect>()->ScreenCenter()), o->GetComponent<Button>());
  }
  // Once a banner has filled, nothing of the menu sits in its strip at the bottom.
  BannerSlot::Of(world).SetFilled(true);
  for (const std::string& path : {std::string("Canvas/Levels"), std::string(menu::kPlayButton)}) {
    const Rect r = Find(path)->GetComponent<UiRect>()->ScreenRect();
    // y grows downward, so the lower edge, y plus height, may be at most 1920 - 150 = 1770.
    EXPECT_LE(r.y + r.height, 1920 - 150) << path;
  }
}

}  // namespace
}  // namespace jig::test

namespace jig::test {
namespace {

TEST_F(MenuTest, TheCreditsButtonOpensTheAttributionsAndCloseHidesThem) {
  LoadMenu();
  SceneObject* window = Find("Canvas/CreditsWindow");
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->ActiveSelf());
  Tap(Find(menu::kCreditsButton));
  // ActiveInHierarchy also needs every parent to be active, so this shows that the window is
  // really on screen and not just switched on itself.
  EXPECT_TRUE(window->ActiveInHierarchy());
  const std::string& text = Get<Text>("Canvas/CreditsWindow/Panel/CreditsView/Content/Text")->text;
  // The CC BY pictures must be credited to their authors, with the licence named.
  for (const char* credit : {"CC BY 4.0", "Trevor \"Freespace\"", "Jakub Mede", "Twitter, Inc", "Comfortaa"}) {
    EXPECT_NE(text.find(credit), std::string::npos) << credit;
  }
  auto* content = Find("Canvas/CreditsWindow/Panel/CreditsView/Content")->GetComponent<UiRect>();
  auto* view = Find("Canvas/CreditsWindow/Panel/CreditsView")->GetComponent<UiRect>();
  // Content that fitted inside the view would leave nothing to scroll, so the heights are compared
  // after the window has been opened.
  EXPECT_GT(content->LocalRect().height, view->LocalRect().height) << "the text is taller than the view: it scrolls";
  Tap(Find("Canvas/CreditsWindow/Panel/Header/CloseButton"));
  EXPECT_FALSE(window->ActiveSelf());
}

}  // namespace
}  // namespace jig::test
