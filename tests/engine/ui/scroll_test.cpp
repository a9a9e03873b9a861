// Scroll views: the content follows the finger, stays within its bounds (clamped, or pulled back
// elastically), keeps moving after a flick and settles inside; a disabled scroll view ignores drags;
// the content can be replaced; a drag cancels the tap of the button it started on; the wheel over the
// viewport scrolls it and stops at its ends; keyboard focus scrolls a button out of view into it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/keyboard.h"
#include "engine/input/wheel.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_focus.h"
#include "support/ui_test_support.h"

namespace jig::test {
namespace {

class UiScroll : public UiWorld {
 protected:
  // Viewport 600 x 800 in the middle of the screen (canvas y 560..1360); content 2000 tall hanging from
  // its top, so the content's anchored y may go from 0 (top shown) to 1200 (bottom shown).
  void SetUp() override {
    viewport = Box("Viewport", {0.5f, 0.5f}, {0, 0}, {600, 800});
    viewport->AddComponent<Image>();
    viewport->AddComponent<RectMask>();
    scroll = viewport->AddComponent<ScrollView>();
    content = MakeContent("Content", 2000);
    scroll->content = content;
    button = CountingButton("Item", {0, -150}, {600, 300}, &clicks, &content->Object());
    button->Object().GetComponent<UiRect>()->anchorMin = button->Object().GetComponent<UiRect>()->anchorMax = {0.5f, 1};
  }
  UiRect* MakeContent(const std::string& name, float height) {
    SceneObject* o = CreateUiObject(world, name, viewport);
    UiRect* r = o->GetComponent<UiRect>();
    r->anchorMin = r->anchorMax = {0.5f, 1};
    r->pivot = {0.5f, 1};
    r->sizeDelta = {600, height};
    return r;
  }
  float Y() const { return content->anchoredPosition.y; }
  // Steps until the scroll view is at rest (at most `seconds`); the frames it took.
  int Settle(float seconds = 10) {
    int frames = 0;
    while (frames < seconds * 60) {
      Step();
      ++frames;
      if (scroll->Velocity() == Vec2{} && scroll->CalculateOffset({}) == Vec2{}) break;
    }
    return frames;
  }

  SceneObject* viewport = nullptr;
  ScrollView* scroll = nullptr;
  UiRect* content = nullptr;
  Button* button = nullptr;
  int clicks = 0;
  // The item's centre on screen while the content is at the top: canvas (540, 1210).
  const Vec2 item{540, 1920 - 1210};
  // Near the lower and the upper edge of the viewport (canvas y 570 and 1350).
  const Vec2 bottom{540, 1920 - 570};
  const Vec2 top{540, 1920 - 1350};
};

TEST_F(UiScroll, ContentFollowsTheFingerAndTheDragCancelsTheTap) {
  DragTo(item, item - Vec2{0, 500}, 10, false);
  EXPECT_NEAR(Y(), 500, 1e-3f);
  EXPECT_EQ(UiEventSystem::Of(world).DraggedScrollView(), scroll);
  EXPECT_FALSE(button->IsPressed());
  Queue(PointerEventType::Up, item - Vec2{0, 500});  // over the item, which moved along with the finger
  Step();
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiScroll, SmallMovesStillTap) {
  DragTo(item, item - Vec2{0, 15}, 3);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Y(), 0);
}

TEST_F(UiScroll, ClampedContentStopsAtItsEdges) {
  scroll->movementType = ScrollMovement::Clamped;
  DragTo(bottom, {540, -500}, 20, false);
  EXPECT_NEAR(Y(), 1200, 1e-3f);
  Queue(PointerEventType::Up, {540, -500});
  Step();
  Settle();
  EXPECT_NEAR(Y(), 1200, 1e-3f);
  // Pulling down past the top stops at the top.
  DragTo(top, {540, 2500}, 20);
  Settle();
  EXPECT_NEAR(Y(), 0, 1e-3f);
}

TEST_F(UiScroll, ElasticContentOverstretchesLessThanTheFingerAndComesBack) {
  DragTo(bottom, {540, -500}, 20, false);  // the finger goes 1850 up
  EXPECT_GT(Y(), 1200);
  EXPECT_LT(Y(), 1600);  // the rubber band gives way less and less
  Queue(PointerEventType::Up, {540, -500});
  Step();
  const int frames = Settle();
  EXPECT_LT(frames, 120);
  EXPECT_LE(Y(), 1200 + 1e-3f);
  EXPECT_GT(Y(), 1199);
}

TEST_F(UiScroll, AFlickCoastsAndSettlesInside) {
  DragTo(item, item - Vec2{0, 200}, 10);  // 20 px a frame: 1200 px/s
  const float atRelease = Y();
  EXPECT_GT(scroll->Velocity().y, 600);
  Step(10);
  EXPECT_GT(Y(), atRelease + 50);  // inertia carries it on
  Settle();
  EXPECT_EQ(scroll->Velocity(), Vec2{});
  EXPECT_GT(Y(), atRelease + 200);
  EXPECT_LT(Y(), 1200);
  const float rest = Y();
  Step(30);
  EXPECT_EQ(Y(), rest);
}

TEST_F(UiScroll, ADisabledScrollViewIgnoresDragsAndLeavesTapsToButtons) {
  scroll->SetEnabled(false);
  DragTo(item, item - Vec2{0, 100}, 5);
  EXPECT_EQ(Y(), 0);
  EXPECT_EQ(clicks, 1);  // released over the same button, which stayed put

  scroll->SetEnabled(true);
  DragTo(item, item - Vec2{0, 100}, 5);
  EXPECT_NEAR(Y(), 100, 30);  // a little coasting after the release is fine
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiScroll, ReplacedContentScrollsAloneAndStartsAtRest) {
  DragTo(item, item - Vec2{0, 300}, 10);             // flick the first content and let go
  UiRect* pictures = MakeContent("Pictures", 1000);  // may go from 0 to 200
  scroll->content = pictures;
  const float oldY = Y();
  Step();
  EXPECT_EQ(scroll->Velocity(), Vec2{});
  DragTo(item, item - Vec2{0, 100}, 5, false);
  EXPECT_NEAR(pictures->anchoredPosition.y, 100, 1e-3f);
  EXPECT_EQ(Y(), oldY);  // the old content no longer moves
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-4f);
  Queue(PointerEventType::Up, item - Vec2{0, 100});
  Step();
  Settle();
  EXPECT_GE(pictures->anchoredPosition.y, 0);
  EXPECT_LE(pictures->anchoredPosition.y, 200 + 1e-2f);
}

TEST_F(UiScroll, NormalizedPositionAndContentThatGrows) {
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4f);
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(Y(), 1200, 1e-3f);
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(Y(), 900, 1e-3f);

  // Growing the content by its lower corner moves the lower bound with it.
  content->SetOffsetMin({content->OffsetMin().x, content->OffsetMin().y - 400});
  scroll->movementType = ScrollMovement::Clamped;
  DragTo(bottom, {540, -500}, 20);
  Settle();
  EXPECT_NEAR(Y(), 1600, 1e-3f);

  // Content shorter than the view rests against the top and cannot move.
  content->sizeDelta.y = 500;
  Settle();
  EXPECT_NEAR(Y(), 0, 1e-3f);
  DragTo({540, 1000}, {540, 700}, 5);
  Settle();
  EXPECT_NEAR(Y(), 0, 1e-3f);
}

TEST_F(UiScroll, TheWheelOverTheViewScrollsItAndStopsAtItsEnds) {
  for (ScrollMovement movement : {ScrollMovement::Elastic, ScrollMovement::Clamped}) {
    SCOPED_TRACE(EnumName(movement));
    scroll->movementType = movement;
    content->anchoredPosition = {0, 0};
    auto wheel = [&](float steps, Vec2 at) {
      Wheel::Of(world).Queue(steps, at);
      Step();
    };
    wheel(-1, item);  // towards the player: further down the list
    EXPECT_NEAR(Y(), ScrollView::kWheelStepPixels, 1e-3f);
    wheel(-1, {540, 100});  // outside the view: nothing
    EXPECT_NEAR(Y(), ScrollView::kWheelStepPixels, 1e-3f);
    for (int i = 0; i < 30; ++i) wheel(-1, item);
    EXPECT_NEAR(Y(), 1200, 1e-3f) << "the list stops at its end";
    Settle();
    EXPECT_NEAR(Y(), 1200, 1e-3f);
    wheel(3, item);
    EXPECT_NEAR(Y(), 1200 - 3 * ScrollView::kWheelStepPixels, 1e-3f);
    for (int i = 0; i < 30; ++i) wheel(1, item);
    EXPECT_NEAR(Y(), 0, 1e-3f);
  }
}

TEST_F(UiScroll, KeyboardFocusScrollsAButtonOutOfViewIntoIt) {
  int bottomClicks = 0;
  Button* bottom = CountingButton("Bottom", {0, -1850}, {600, 300}, &bottomClicks, &content->Object());
  bottom->Object().GetComponent<UiRect>()->anchorMin = bottom->Object().GetComponent<UiRect>()->anchorMax = {0.5f, 1};
  Step();
  const Rect view = viewport->GetComponent<UiRect>()->ScreenRect();
  struct Case {
    const char* key;
    Button* focused;
    float y;
  };
  for (const Case& c : {Case{"Tab", button, 0}, Case{"Tab", bottom, 1200}, Case{"shift+Tab", button, 0}}) {
    Keyboard::Of(world).QueueKey(c.key);
    Step();
    EXPECT_EQ(UiFocus::Of(world).Focused(), &c.focused->Object()) << c.key;
    EXPECT_FLOAT_EQ(Y(), c.y) << c.key;
    const Rect r = c.focused->Object().GetComponent<UiRect>()->ScreenRect();
    EXPECT_TRUE(view.Contains({r.x, r.y}) && view.Contains({r.xMax(), r.yMax()})) << c.key;
  }
  Keyboard::Of(world).QueueKey("Tab");
  Keyboard::Of(world).QueueKey("Return");
  Step();
  EXPECT_EQ(bottomClicks, 1);
}

}  // namespace
}  // namespace jig::test

