// The "high-contrast marks" switch in both games' options: a tap turns every mark to its high-contrast
// form at once, the box shows a tick while on, and the choice is kept for the next scene.
#include "scenes/contrast_toggle.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/mark_contrast.h"
#include "engine/ui/button.h"
#include "scenarios/game_test_world.h"
#include "scenes/jigsaw_scene.h"
#include "scenes/level_scene.h"
#include "shared/high_contrast_marks.h"

namespace jig {
namespace {

// The scene's switch, with the panel it sits on open.
ContrastToggle* OpenToggle(test::GameTestWorld& t, const char* panel, const char* button) {
  Transform* open = t.world.Find("Canvas")->GetTransform().Find(panel);
  if (!open) return nullptr;
  open->Object().SetActive(true);
  t.Step();
  Transform* found = open->Find(button);
  return found ? found->Object().GetComponent<ContrastToggle>() : nullptr;
}

TEST(ContrastToggleTest, EachOptionsPanelSwitchesTheMarksAndTheChoiceIsKept) {
  const struct {
    const char* name;
    int scene;
    void (*build)(World&);
    const char* panel;  // below the canvas
    const char* button;
  } cases[] = {
      {"level options", 1, BuildLevelScene, "OptionsPanel", "Panel/ContrastButton"},
      {"jigsaw main panel", 2, BuildJigsawScene, "PanelMain", "ContrastButton"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::GameTestWorld t;
    t.world.RegisterScene(c.scene, c.build);
    t.world.LoadSceneNow(c.scene);
    t.Step(2);
    ContrastToggle* toggle = OpenToggle(t, c.panel, c.button);
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(MarkContrast::HighIn(t.world));
    EXPECT_FALSE(toggle->tick->ActiveSelf());

    ASSERT_TRUE(toggle->button->Click());
    EXPECT_TRUE(MarkContrast::HighIn(t.world));
    EXPECT_TRUE(toggle->tick->ActiveSelf());
    EXPECT_EQ(t.store->GetInt(kHighContrastMarksKey, 0), 1);

    // The next run on the same store: high contrast again as soon as a scene is built.
    MarkContrast::Of(t.world).SetHigh(false);
    t.world.LoadSceneNow(c.scene);
    t.Step();
    EXPECT_TRUE(MarkContrast::HighIn(t.world));
    ContrastToggle* again = OpenToggle(t, c.panel, c.button);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->tick->ActiveSelf());
    ASSERT_TRUE(again->button->Click());
    EXPECT_FALSE(MarkContrast::HighIn(t.world));
    EXPECT_FALSE(again->tick->ActiveSelf());
    EXPECT_EQ(t.store->GetInt(kHighContrastMarksKey, 1), 0);
  }
}

}  // namespace
}  // namespace jig
