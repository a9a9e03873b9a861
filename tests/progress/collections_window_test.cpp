/*
 * Stores solved pictures first, then builds the menu and taps through the collections window to
 * see what it made of them. A category with a solved picture gets a count, a white cover, a
 * listener and a hidden container; one without stays grey and ignores taps. From there the tests
 * follow the player between the category list, a container, the whole-picture viewer and the back
 * button, checking which object is active and which one the scroll view moves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "frames_test_world.h"

namespace jig::test {
namespace {

// The position in this list is the category number used by the store, so CollectPicture(4, 1)
// solves picture 1 of Food and CollectPicture(0, 2) picture 2 of Animals. The buttons must appear
// in the same order.
const std::vector<std::string> kCategories{"Animals", "Building", "Color", "Face", "Food", "Interior", "Sport"};
constexpr const char* kCategoriesPath = "Canvas/MyPuzzlesWindow/Panel/CollectionsView/Categories";
constexpr const char* kViewPath = "Canvas/MyPuzzlesWindow/Panel/CollectionsView";
constexpr const char* kBackPath = "Canvas/MyPuzzlesWindow/Panel/Header/BackButton";

class CollectionsWindow : public ShopTestWorld {
 protected:
  // Call this after the test has stored its solved pictures: containers are filled when the window
  // starts, not when a category is tapped.
  void Open() {
    BuildMenu();
    Show(puzzlesWindow);
  }
  SceneObject* CategoryButton(const std::string& category) {
    return world().FindIncludingInactive(std::string(kCategoriesPath) + "/" + category);
  }
  // Finds hidden containers too, so a non-null result does not mean the container is on screen;
  // check ActiveSelf() for that.
  SceneObject* Container(const std::string& category) {
    return world().FindIncludingInactive(std::string(kViewPath) + "/" + category + "Pictures");
  }
  // The template's parts, by the positions the window fills.
  static Image* Cover(SceneObject* b) { return b->GetTransform().Child(0)->Child(0)->Object().GetComponent<Image>(); }
  static Text* Count(SceneObject* b) { return b->GetTransform().Child(1)->Child(0)->Object().GetComponent<Text>(); }
  static Text* Name(SceneObject* b) { return b->GetTransform().Child(2)->Object().GetComponent<Text>(); }
  // Sprite names of the pictures in a container, in child order.
  static std::vector<std::string> Pictures(SceneObject* container) {
    std::vector<std::string> names;
    for (Transform* t : container->GetTransform().Children()) {
      names.push_back(t->Child(0)->Child(0)->Object().GetComponent<Image>()->sprite->name);
    }
    return names;
  }
  SceneObject* Back() { return world().FindIncludingInactive(kBackPath); }
  UiRect* ScrollContent() { return Collections().scrollRect->content.Get(); }
};

TEST_F(CollectionsWindow, AFreshInstallationShowsSevenGreyInertCategories) {
  Open();
  SceneObject* parent = world().FindIncludingInactive(kCategoriesPath);
  ASSERT_EQ(parent->GetTransform().ChildCount(), 7);
  for (int c = 0; c < 7; ++c) {
    SceneObject* b = &parent->GetTransform().Child(c)->Object();
    EXPECT_EQ(b->Name(), kCategories[c]);
    EXPECT_EQ(Cover(b)->sprite->name, "PuzzleImages/" + kCategories[c] + "/0");
    EXPECT_EQ(Cover(b)->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(Name(b)->text, kCategories[c]);
    EXPECT_EQ(Count(b)->text, "0");
    EXPECT_EQ(b->GetComponent<Button>()->onClick.ListenerCount(), 0);
  }
  // With no listener on the button the tap must leave the list visible, the back button hidden and
  // the scroll content unchanged.
  Tap(CategoryButton("Food"));
  EXPECT_TRUE(parent->ActiveSelf());
  EXPECT_FALSE(Back()->ActiveSelf());
  EXPECT_EQ(ScrollContent(), parent->GetComponent<UiRect>());
  // Only the category list lives in the view: no picture container was made.
  EXPECT_EQ(world().FindIncludingInactive(kViewPath)->GetTransform().ChildCount(), 1);
}

TEST_F(CollectionsWindow, ASolvedFoodPictureOpensAViewWithExactlyThatPicture) {
  UserData::CollectPicture(4, 4);
  Open();
  SceneObject* food = CategoryButton("Food");
  EXPECT_EQ(Count(food)->text, "1");
  EXPECT_EQ(Cover(food)->color, Color::White());
  EXPECT_EQ(Cover(CategoryButton("Sport"))->color, (Color{0.5f, 0.5f, 0.5f, 1}));
  ASSERT_NE(Container("Food"), nullptr);
  EXPECT_FALSE(Container("Food")->ActiveSelf());  // filled at start, shown on demand

  Tap(food);
  EXPECT_TRUE(Container("Food")->ActiveSelf());
  EXPECT_FALSE(world().FindIncludingInactive(kCategoriesPath)->ActiveSelf());
  EXPECT_TRUE(Back()->ActiveSelf());
  // The scroll view has one content at a time, so opening a category must hand it the container;
  // otherwise dragging would move the hidden category list.
  EXPECT_EQ(ScrollContent(), Container("Food")->GetComponent<UiRect>());
  EXPECT_EQ(Pictures(Container("Food")), std::vector<std::string>{"PuzzleImages/Food/4"});
}

TEST_F(CollectionsWindow, ATappedPictureIsShownWholeUntilTheViewerIsTappedOrTheCategoryLeft) {
  UserData::CollectPicture(4, 4);
  UserData::CollectPicture(4, 1);
  Open();
  SceneObject* viewer = world().FindIncludingInactive("Canvas/MyPuzzlesWindow/PictureViewer");
  ASSERT_NE(viewer, nullptr);
  EXPECT_FALSE(viewer->ActiveSelf());
  Tap(CategoryButton("Food"));
  // Children follow picture order, not the order of collecting: picture 1 is child 0 and picture 4
  // is child 1, although 4 was collected first.
  SceneObject* picture = &Container("Food")->GetTransform().Child(1)->Object();
  Tap(picture);
  ASSERT_TRUE(viewer->ActiveSelf());
  // The viewer reuses one Image, so this pointer stays good and shows the new sprite when another
  // picture is tapped below.
  const Image* shown = Collections().viewerPicture.Get();
  ASSERT_NE(shown->sprite, nullptr);
  EXPECT_EQ(shown->sprite->name, "PuzzleImages/Food/4");
  EXPECT_TRUE(shown->preserveAspect);
  Tap(viewer);
  EXPECT_FALSE(viewer->ActiveSelf());
  EXPECT_TRUE(Container("Food")->ActiveSelf()) << "closing the picture stays in its category";

  Tap(&Container("Food")->GetTransform().Child(0)->Object());
  ASSERT_TRUE(viewer->ActiveSelf());
  EXPECT_EQ(shown->sprite->name, "PuzzleImages/Food/1");
  Back()->GetComponent<Button>()->onClick.Invoke();  // as closing the window does
  EXPECT_FALSE(viewer->ActiveSelf());
}

TEST_F(CollectionsWindow, SwitchingCategoriesLeavesOneBackHandlerForTheLastOne) {
  UserData::CollectPicture(0, 2);
  UserData::CollectPicture(4, 4);
  Open();
  Tap(CategoryButton("Animals"));
  Tap(Back());
  EXPECT_FALSE(Container("Animals")->ActiveSelf());
  EXPECT_TRUE(world().FindIncludingInactive(kCategoriesPath)->ActiveSelf());
  EXPECT_FALSE(Back()->ActiveSelf());

  Tap(CategoryButton("Food"));
  // Animals was opened and left before Food, so a count of 2 here would mean its back handler had
  // stayed behind and would run again on this tap.
  ASSERT_EQ(Back()->GetComponent<Button>()->onClick.ListenerCount(), 1);
  Tap(Back());
  EXPECT_FALSE(Container("Food")->ActiveSelf());
  EXPECT_FALSE(Container("Animals")->ActiveSelf());
  EXPECT_TRUE(world().FindIncludingInactive(kCategoriesPath)->ActiveSelf());
  EXPECT_FALSE(Back()->ActiveSelf());
  EXPECT_EQ(ScrollContent(), world().FindIncludingInactive(kCategoriesPath)->GetComponent<UiRect>());
}

TEST_F(CollectionsWindow, OnlySolvedPicturesAreShownInFolderOrder) {
  // Collected as 6, 1, 3 on purpose: the expected 1, 3, 6 can then come only from walking the
  // folder in order.
  for (int picture : {6, 1, 3}) UserData::CollectPicture(2, picture);
  // A record beyond the folder's pictures is never reached.
  Store().SetInt(UserData::ImageInfoKey(2, 40), 1);
  Open();
  EXPECT_EQ(Count(CategoryButton("Color"))->text, "3");
  EXPECT_EQ(Pictures(Container("Color")),
            (std::vector<std::string>{"PuzzleImages/Color/1", "PuzzleImages/Color/3", "PuzzleImages/Color/6"}));
}

TEST_F(CollectionsWindow, ReopeningKeepsOneSetOfButtonsAndStartsOnTheCategories) {
  UserData::CollectPicture(4, 4);
  Open();
  Tap(CategoryButton("Food"));
  // The window is closed with Food still open, so reopening has a state to reset: the list must be
  // back and the Food container hidden.
  Tap("Canvas/MyPuzzlesWindow/Panel/Header/CloseButton");
  EXPECT_FALSE(puzzlesWindow->ActiveSelf());
  Show(puzzlesWindow);
  // Filling the window again on each opening would give 14 buttons here, two pictures in Food and
  // a second listener on its button.
  EXPECT_EQ(world().FindIncludingInactive(kCategoriesPath)->GetTransform().ChildCount(), 7);
  EXPECT_TRUE(world().FindIncludingInactive(kCategoriesPath)->ActiveSelf());
  EXPECT_FALSE(Container("Food")->ActiveSelf());
  EXPECT_EQ(Pictures(Container("Food")).size(), 1u);
  EXPECT_EQ(CategoryButton("Food")->GetComponent<Button>()->onClick.ListenerCount(), 1);
}

}  // namespace
}  // namespace jig::test
