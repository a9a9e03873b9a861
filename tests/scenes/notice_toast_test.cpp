// The toast that tells the player about a degraded run: notices come one at a time, each once,
// the toast slides in and away again, and a failed picture load anywhere raises the missing-files
// notice by itself.
#include "scenes/notice_toast.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/run/notices.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "scenarios/game_test_world.h"

namespace jig::test {
namespace {

class NoticeToastTest : public ::testing::Test {
 protected:
  NoticeToastTest() : toast(CreateNoticeOverlay(t.world)->GetComponent<NoticeToast>()) {}
  bool Showing() const { return toast->panel->Object().ActiveSelf(); }

  GameTestWorld t;
  NoticeToast* toast;
};

TEST_F(NoticeToastTest, ShowsEachNoticeOnceInTurnAndSlidesAway) {
  Notices& notices = Notices::Of(t.world);
  notices.Post("first");
  notices.Post("second");
  notices.Post("first");  // again: not shown twice
  t.Step();
  EXPECT_TRUE(Showing());
  EXPECT_EQ(toast->label->text, "first");
  t.StepSeconds(toast->slideSeconds + 0.05f);
  EXPECT_NEAR(toast->panel->anchoredPosition.y, toast->shownY, 1.0f);

  t.StepSeconds(toast->showSeconds + toast->slideSeconds);
  EXPECT_EQ(toast->label->text, "second");
  t.StepSeconds(toast->showSeconds + 2 * toast->slideSeconds);
  EXPECT_FALSE(Showing());
  EXPECT_EQ(toast->Current(), "");
  EXPECT_EQ(notices.Posted(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(NoticeToastTest, AFailedPictureLoadRaisesTheMissingFilesNoticeOnce) {
  EXPECT_EQ(t.assets.LoadTexture("PuzzleImages/Food/no-such-picture"), nullptr);
  EXPECT_EQ(t.assets.LoadTexture("PuzzleImages/Food/no-such-picture-either"), nullptr);
  t.Step();
  EXPECT_EQ(Notices::Of(t.world).Posted(), (std::vector<std::string>{Notices::kMissingFiles}));
  EXPECT_EQ(toast->label->text, Notices::kMissingFiles);
}

TEST_F(NoticeToastTest, TheToastLetsTapsThroughToTheGame) {
  Notices::Of(t.world).Post("a notice");
  t.Step();
  for (SceneObject* o : {&toast->panel->Object(), &toast->label->Object()}) {
    for (auto* g : o->GetComponents<Graphic>()) EXPECT_FALSE(g->raycastTarget) << o->Name();
  }
}

}  // namespace
}  // namespace jig::test
