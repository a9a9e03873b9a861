// Taps on buttons: the topmost interactable button under the pointer takes the press (later siblings
// and deeper children are on top, canvases by sortingOrder), non-interactable ones are passed over,
// other raycast targets above block; a tap needs press and release on the same button; listeners
// can be cleared and rebound; groups, masks and transform scale shape what can be hit.
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_rect.h"
#include "support/ui_test_support.h"

namespace jig::test {
namespace {

// Screen point of a canvas point on the 1080 x 1920 reference screen.
Vec2 At(float x, float y) { return {x, 1920 - y}; }

class UiButtons : public UiWorld {
 protected:
  // A (below) spans x 340..640, B (its later sibling, on top) spans x 440..740; both y 910..1010.
  void SetUp() override {
    a = CountingButton("A", {-50, 0}, {300, 100}, &clicksA);
    b = CountingButton("B", {50, 0}, {300, 100}, &clicksB);
  }
  const Vec2 overlap = At(540, 960);
  const Vec2 onlyA = At(380, 960);
  const Vec2 onlyB = At(700, 960);
  int clicksA = 0, clicksB = 0;
  Button* a = nullptr;
  Button* b = nullptr;
};

TEST_F(UiButtons, TopmostButtonTakesTheTap) {
  Tap(overlap);
  EXPECT_EQ(clicksB, 1);
  EXPECT_EQ(clicksA, 0);
  Tap(onlyA);
  EXPECT_EQ(clicksA, 1);
  Tap(onlyB);
  EXPECT_EQ(clicksB, 2);
  Tap(At(100, 100));
  EXPECT_EQ(clicksA + clicksB, 3);

  // Reordering the siblings puts A on top.
  a->GetTransform().SetAsLastSibling();
  Tap(overlap);
  EXPECT_EQ(clicksA, 2);
}

TEST_F(UiButtons, NonInteractableOrInactiveButtonsArePassedOver) {
  b->interactable = false;
  Tap(overlap);
  EXPECT_EQ(clicksA, 1);
  Tap(onlyB);
  EXPECT_EQ(clicksB, 0);

  b->interactable = true;
  b->Object().SetActive(false);
  Tap(overlap);
  EXPECT_EQ(clicksA, 2);
  EXPECT_EQ(clicksB, 0);
}

TEST_F(UiButtons, AnImageAboveBlocksUnlessItIgnoresTaps) {
  SceneObject* cover = Box("Cover", {0.5f, 0.5f}, {0, 0}, {1080, 300});
  Image* image = cover->AddComponent<Image>();
  Tap(overlap);
  Tap(onlyA);
  EXPECT_EQ(clicksA + clicksB, 0);
  EXPECT_TRUE(UiEventSystem::Of(world).IsPointerOverUi(overlap));

  image->raycastTarget = false;
  Tap(overlap);
  EXPECT_EQ(clicksB, 1);
  EXPECT_FALSE(UiEventSystem::Of(world).IsPointerOverUi(At(540, 1500)));
}

TEST_F(UiButtons, ChildrenOfAButtonTapTheButton) {
  // A picture and a label inside B, the picture sticking out of B's rectangle to the right.
  SceneObject* picture = Box("Picture", {1, 0.5f}, {40, 0}, {100, 60}, &b->Object());
  picture->AddComponent<Image>();
  SceneObject* label = Box("Label", {0.5f, 0.5f}, {0, 0}, {200, 50}, &b->Object());
  label->AddComponent<Text>("Play");
  Tap(At(740 + 60, 960));  // only over the picture
  EXPECT_EQ(clicksB, 1);
  Tap(At(560, 960));  // over the label and B
  EXPECT_EQ(clicksB, 2);
}

TEST_F(UiButtons, TapNeedsPressAndReleaseOnTheSameButton) {
  Queue(PointerEventType::Down, onlyA);
  Step();
  EXPECT_EQ(UiEventSystem::Of(world).PressedButton(), a);
  EXPECT_TRUE(a->IsPressed());
  Queue(PointerEventType::Up, onlyB);
  Step();
  EXPECT_EQ(clicksA + clicksB, 0);
  EXPECT_FALSE(a->IsPressed());

  // Sliding off and back on before releasing still taps (no scroll view takes the drag here).
  Queue(PointerEventType::Down, onlyA);
  Step();
  Queue(PointerEventType::Move, At(380, 1500));
  Step();
  EXPECT_FALSE(a->IsPressed());
  Queue(PointerEventType::Move, onlyA);
  Step();
  EXPECT_TRUE(a->IsPressed());
  Queue(PointerEventType::Up, onlyA);
  Step();
  EXPECT_EQ(clicksA, 1);

  // Down and up queued for the same frame are one tap in that frame.
  Queue(PointerEventType::Down, onlyB);
  Queue(PointerEventType::Up, onlyB);
  Step();
  EXPECT_EQ(clicksB, 1);

  // A button switched off between press and release does not fire.
  Queue(PointerEventType::Down, onlyB);
  Step();
  b->interactable = false;
  Queue(PointerEventType::Up, onlyB);
  Step();
  EXPECT_EQ(clicksB, 1);
}

TEST_F(UiButtons, RemoveAllListenersThenAddLeavesExactlyOne) {
  int rebound = 0;
  for (int opening = 0; opening < 3; ++opening) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([&] { ++rebound; });
  }
  EXPECT_EQ(b->onClick.ListenerCount(), 1);
  Tap(onlyB);
  EXPECT_EQ(rebound, 1);
  EXPECT_EQ(clicksB, 0);

  // A listener that rebinds its own button while running: the new one waits for the next tap.
  int second = 0;
  b->onClick.RemoveAllListeners();
  b->onClick.AddListener([&] {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([&] { ++second; });
  });
  Tap(onlyB);
  EXPECT_EQ(second, 0);
  Tap(onlyB);
  EXPECT_EQ(second, 1);
}

// A service that starts on first use and runs before everything else in the frame.
class EarlyService final : public WorldService {
 public:
  explicit EarlyService(World& world) : WorldService(world) {}
  int Order() const override { return -5000; }
};

TEST_F(UiButtons, AListenerThatStartsAServiceIsCalledOnce) {
  b->onClick.AddListener([this] { world.Service<EarlyService>(); });
  Queue(PointerEventType::Down, onlyB);
  Queue(PointerEventType::Up, onlyB);
  Step();
  EXPECT_EQ(clicksB, 1);
}

TEST_F(UiButtons, CloneCopiesTheButtonWithItsListeners) {
  SceneObject* copy = world.Clone(b->Object(), &canvasObject->GetTransform());
  copy->GetComponent<UiRect>()->anchoredPosition = {0, 500};
  Tap(At(540, 1460));
  EXPECT_EQ(clicksB, 1);
  EXPECT_EQ(copy->GetComponent<Button>()->onClick.ListenerCount(), 1);
}

TEST_F(UiButtons, CanvasGroupsSwitchPanelsOff) {
  CanvasGroup* group = canvasObject->AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap(onlyA);
  EXPECT_EQ(clicksA, 0);

  // A panel on a higher canvas that lets taps through reaches the buttons below.
  group->interactable = true;
  SceneObject* top = CreateCanvas(world, "Overlay", 5);
  SceneObject* blocker = CreateUiObject(world, "Shade", top);
  blocker->GetComponent<UiRect>()->SetStretch();
  blocker->AddComponent<Image>();
  Tap(onlyA);
  EXPECT_EQ(clicksA, 0);
  top->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Tap(onlyA);
  EXPECT_EQ(clicksA, 1);

  // Sorting order, not creation order, decides which canvas is on top.
  top->GetComponent<CanvasGroup>()->blocksRaycasts = true;
  top->GetComponent<Canvas>()->sortingOrder = -1;
  Tap(onlyA);
  EXPECT_EQ(clicksA, 2);
}

TEST_F(UiButtons, ScaledAndMaskedButtonsAreHitWhereTheyAreDrawn) {
  // B shrunk to half around its centre (590, 960): 515..665 wide, so x 700 misses it now.
  b->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  Tap(onlyB);
  EXPECT_EQ(clicksB, 0);
  Tap(At(650, 960));
  EXPECT_EQ(clicksB, 1);
  b->GetTransform().SetLocalScale({1, 1, 1});

  // A button inside a viewport but scrolled outside it cannot be tapped.
  SceneObject* view = Box("Viewport", {0.5f, 0.5f}, {0, -500}, {400, 200});
  view->AddComponent<RectMask>();
  int hidden = 0;
  Button* inside = CountingButton("Hidden", {0, 150}, {300, 100}, &hidden, view);  // y 240..340 in a 360..560 view
  (void)inside;
  Tap(At(540, 300));
  EXPECT_EQ(hidden, 0);
  inside->Object().GetComponent<UiRect>()->anchoredPosition = {0, 0};
  Tap(At(540, 460));
  EXPECT_EQ(hidden, 1);
}

TEST_F(UiButtons, WorldInputStillSeesPressesOnButtons) {
  Queue(PointerEventType::Down, onlyA);
  Step();
  EXPECT_TRUE(Ptr().PressedThisFrame());
  EXPECT_TRUE(UiEventSystem::Of(world).IsPointerOverUi());
  Queue(PointerEventType::Up, onlyA);
  Step();
  EXPECT_TRUE(Ptr().ReleasedThisFrame());
  EXPECT_EQ(clicksA, 1);
}

TEST_F(UiButtons, PressedLookTintsOrScalesWhileHeld) {
  Image* image = b->Object().GetComponent<Image>();
  Queue(PointerEventType::Down, onlyB);
  Step();
  EXPECT_EQ(image->tint, b->pressedColor);
  Queue(PointerEventType::Up, onlyB);
  Step();
  EXPECT_EQ(image->tint, b->normalColor);

  b->transition = ButtonTransition::Scale;
  const Rect before = b->Object().GetComponent<UiRect>()->WorldRect();
  Queue(PointerEventType::Down, onlyB);
  Step();
  EXPECT_NEAR(b->Object().GetComponent<UiRect>()->WorldRect().width, before.width * 0.95f, 1e-3f);
  Queue(PointerEventType::Up, onlyB);
  Step();
  EXPECT_NEAR(b->Object().GetComponent<UiRect>()->WorldRect().width, before.width, 1e-3f);
  EXPECT_EQ(clicksB, 2);
  EXPECT_EQ(b->Object().GetTransform().LocalScale(), (Vec3{1, 1, 1}));  // game scale tweens stay untouched
}

}  // namespace
}  // namespace jig::test
