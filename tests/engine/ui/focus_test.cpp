// Keyboard focus: Tab and Shift+Tab walk what a tap could reach in reading order, the arrows go to the
// nearest target that way, Enter and Space press, Esc presses the topmost reachable cancel button (or
// runs the screen's BackAction); a pop-up keeps the focus on its own buttons; the ring frames the
// target and goes when the pointer is pressed; world items of a FocusSource come after the buttons and
// may show the focus in their source's own look instead of the ring; a button that opened a pop-up by
// key gets the focus back when it closes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/input/keyboard.h"
#include "engine/ui/back_action.h"
#include "engine/ui/focus_ring.h"
#include "engine/ui/focus_source.h"
#include "engine/ui/ui_focus.h"
#include "support/ui_test_support.h"

namespace jig::test {
namespace {

class UiFocusKeys : public UiWorld {
 protected:
  // A 2 x 2 block of buttons around the centre, and two that no key may reach.
  void SetUp() override {
    for (const auto& [name, at] : std::vector<std::pair<std::string, Vec2>>{
             {"TopLeft", {-200, 200}}, {"TopRight", {200, 200}}, {"BottomLeft", {-200, -200}}, {"BottomRight", {200, -200}}}) {
      buttons[name] = CountingButton(name, at, {240, 140}, &clicks[name]);
    }
    CountingButton("Off", {0, 600}, {240, 140}, &clicks["Off"])->interactable = false;
    CountingButton("Hidden", {0, -600}, {240, 140}, &clicks["Hidden"])->Object().SetActive(false);
    Step();
  }

  void Key(const std::string& chord) {
    Keyboard::Of(world).QueueKey(chord);
    Step();
  }
  std::string Focused() {
    SceneObject* f = UiFocus::Of(world).Focused();
    return f ? f->Name() : "";
  }

  std::map<std::string, Button*> buttons;
  std::map<std::string, int> clicks;
};

TEST_F(UiFocusKeys, TabWalksTheReachableButtonsInReadingOrderBothWays) {
  EXPECT_EQ(Focused(), "");
  const std::vector<std::string> forward{"TopLeft", "TopRight", "BottomLeft", "BottomRight", "TopLeft"};
  for (const std::string& expected : forward) {
    Key("Tab");
    EXPECT_EQ(Focused(), expected);
  }
  for (const char* expected : {"BottomRight", "BottomLeft"}) {
    Key("shift+Tab");
    EXPECT_EQ(Focused(), expected);
  }
  // The ring frames the focused button from outside, on the canvas above everything.
  const FocusRing* ring = UiFocus::Of(world).Ring();
  ASSERT_NE(ring, nullptr);
  ASSERT_TRUE(ring->Showing());
  const Rect framed = ring->frame->GetComponent<UiRect>()->ScreenRect();
  const Rect button = buttons["BottomLeft"]->Object().GetComponent<UiRect>()->ScreenRect();
  EXPECT_LT(framed.x, button.x);
  EXPECT_LT(framed.y, button.y);
  EXPECT_GT(framed.xMax(), button.xMax());
  EXPECT_GT(framed.yMax(), button.yMax());
  EXPECT_EQ(ring->target.Get(), &buttons["BottomLeft"]->Object());

  // The pointer takes over: the ring goes until the next key.
  Tap({10, 10});
  EXPECT_FALSE(ring->Showing());
  EXPECT_EQ(Focused(), "");
}

TEST_F(UiFocusKeys, ArrowsGoToTheNearestButtonThatWayAndEnterOrSpacePressIt) {
  struct Case {
    const char* from;
    const char* key;
    const char* to;
  };
  const Case cases[] = {{"TopLeft", "Right", "TopRight"},     {"TopRight", "Down", "BottomRight"},
                        {"BottomRight", "Left", "BottomLeft"}, {"BottomLeft", "Up", "TopLeft"},
                        {"TopLeft", "Up", "TopLeft"},          {"TopLeft", "shift+Down", "BottomLeft"}};
  for (const Case& c : cases) {
    UiFocus::Of(world).Focus(&buttons[c.from]->Object());
    Key(c.key);
    EXPECT_EQ(Focused(), c.to) << c.from << " " << c.key;
  }
  Key("Return");
  Key("Space");
  Key("Keypad Enter");
  EXPECT_EQ(clicks["BottomLeft"], 3);
  Key("ctrl+Return");  // a chord that is not ours presses nothing
  EXPECT_EQ(clicks["BottomLeft"], 3);
}

TEST_F(UiFocusKeys, APopUpHoldsTheFocusAndEscClosesItThenGoesBack) {
  buttons["TopLeft"]->cancels = true;  // the screen's back button
  SceneObject* popUp = Box("PopUp", {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  popUp->AddComponent<Image>();  // the shade keeps taps off what is under it
  int closes = 0, oks = 0;
  Button* close = CountingButton("Close", {300, 300}, {120, 120}, &closes, popUp);
  close->cancels = true;
  close->onClick.AddListener([popUp] { popUp->SetActive(false); });
  CountingButton("Ok", {0, -300}, {300, 140}, &oks, popUp);
  Step();

  for (const char* expected : {"Close", "Ok", "Close"}) {
    Key("Tab");
    EXPECT_EQ(Focused(), expected);
  }
  Key("Escape");
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(popUp->ActiveSelf());
  // The pop-up's button went with it: the focus goes on from the nearest one still there.
  Key("Tab");
  EXPECT_EQ(Focused(), "TopRight");
  Key("Escape");
  EXPECT_EQ(clicks["TopLeft"], 1);

  // No cancel button in reach: the screen's BackAction answers Esc.
  buttons["TopLeft"]->cancels = false;
  int backs = 0;
  canvasObject->AddComponent<BackAction>()->run = [&backs] { ++backs; };
  Key("Escape");
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(clicks["TopLeft"], 1);
}

TEST_F(UiFocusKeys, TheButtonThatOpenedAPopUpGetsTheFocusBackWhenItCloses) {
  SceneObject* popUp = Box("PopUp", {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  popUp->AddComponent<Image>();
  int closes = 0;
  Button* close = CountingButton("Close", {300, 300}, {120, 120}, &closes, popUp);
  close->cancels = true;
  close->onClick.AddListener([popUp] { popUp->SetActive(false); });
  popUp->SetActive(false);
  buttons["BottomRight"]->onClick.AddListener([popUp] { popUp->SetActive(true); });
  Step();

  UiFocus::Of(world).Focus(&buttons["BottomRight"]->Object());
  Key("Return");
  EXPECT_TRUE(popUp->ActiveSelf());
  EXPECT_EQ(Focused(), "");  // covered by the pop-up it opened
  Key("Tab");
  EXPECT_EQ(Focused(), "Close");
  Key("Escape");
  EXPECT_FALSE(popUp->ActiveSelf());
  EXPECT_EQ(Focused(), "BottomRight");

  // Opened by the pointer, nothing comes back.
  UiFocus::Of(world).Focus(nullptr);
  Tap(buttons["BottomRight"]->Object().GetComponent<UiRect>()->ScreenCenter());
  ASSERT_TRUE(popUp->ActiveSelf());
  Key("Escape");
  EXPECT_FALSE(popUp->ActiveSelf());
  EXPECT_EQ(Focused(), "");
}

// Two world items; the source holds the one last activated and lets go on Esc.
class TwoItems final : public FocusSource {
 public:
  explicit TwoItems(World& world) {
    for (int i = 0; i < 2; ++i) items.push_back(world.CreateObject("Item" + std::to_string(i)));
  }
  void CollectFocusItems(std::vector<FocusItem>& out) override {
    for (size_t i = 0; i < items.size(); ++i) out.push_back({items[i], RectOf(i)});
  }
  std::optional<Rect> FocusRectOf(SceneObject& object) override {
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i] == &object) return RectOf(i);
    }
    return std::nullopt;
  }
  void Activate(SceneObject& object) override { held = &object; }
  bool Steer(Vec2 direction, bool large) override {
    if (!held) return false;
    steered.push_back(direction * (large ? 10.0f : 1.0f));
    return true;
  }
  bool Cancel() override {
    const bool had = held != nullptr;
    held = nullptr;
    return had;
  }
  // Item1 shows the focus in a look of its own; Item0 leaves it to the ring.
  bool MarkFocus(SceneObject& object, bool focused) override {
    if (&object != items[1]) return false;
    marks.push_back(focused);
    return true;
  }
  static Rect RectOf(size_t i) { return {100.0f + 400.0f * static_cast<float>(i), 1700, 100, 100}; }

  std::vector<SceneObject*> items;
  SceneObject* held = nullptr;
  std::vector<Vec2> steered;
  std::vector<bool> marks;
};

TEST_F(UiFocusKeys, WorldItemsComeAfterTheButtonsAndTheirSourceTakesEnterArrowsAndEsc) {
  TwoItems source(world);
  UiFocus::Of(world).AddSource(&source);
  buttons["TopLeft"]->cancels = true;
  UiFocus::Of(world).Focus(&buttons["BottomRight"]->Object());
  Key("Tab");
  EXPECT_EQ(Focused(), "Item0");
  const FocusRing* ring = UiFocus::Of(world).Ring();
  EXPECT_TRUE(ring->Showing());
  Key("Right");  // nothing held: the arrow moves the focus
  EXPECT_EQ(Focused(), "Item1");
  EXPECT_FALSE(ring->Showing());  // its source marks it
  EXPECT_EQ(ring->target.Get(), source.items[1]);
  EXPECT_EQ(source.marks, (std::vector<bool>{true}));
  Key("Return");
  EXPECT_EQ(source.held, source.items[1]);
  Key("Left");
  Key("shift+Up");
  EXPECT_EQ(Focused(), "Item1");  // held: the arrows steer instead
  EXPECT_EQ(source.steered, (std::vector<Vec2>{{-1, 0}, {0, -10}}));
  Key("Escape");  // lets go first; the back button stays unpressed
  EXPECT_EQ(source.held, nullptr);
  EXPECT_EQ(clicks["TopLeft"], 0);
  Key("Left");
  EXPECT_EQ(Focused(), "Item0");
  EXPECT_EQ(source.marks, (std::vector<bool>{true, false}));
  EXPECT_TRUE(ring->Showing());
  UiFocus::Of(world).RemoveSource(&source);
  Key("Tab");
  EXPECT_NE(Focused().rfind("Item", 0), 0u);
}

}  // namespace
}  // namespace jig::test
