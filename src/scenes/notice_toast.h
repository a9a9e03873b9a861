// NoticeToast: shows the run's notices (engine/run/notices.h) to the player, one at a time, as a
// rounded ink-coloured toast that slides down from the top of the screen, stays `showSeconds` and
// slides away. It never blocks a tap: the game goes on underneath. CreateNoticeOverlay makes the
// toast on its own canvas above every scene's interface, kept across scene loads; the app calls it
// once at start-up.
#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace jig {

class World;
class SceneObject;
class UiRect;
class Text;

class NoticeToast final : public Component {
  JIG_COMPONENT(NoticeToast)

 public:
  void Describe(Inspector& in) override;
  void OnUpdate() override;

  Ref<UiRect> panel;
  Ref<Text> label;
  float shownY = -40;   // anchored position below the top edge while shown
  float hiddenY = 260;  // above the top edge
  float slideSeconds = 0.3f;
  float showSeconds = 4.5f;

  // The notice on screen now; empty between notices.
  const std::string& Current() const { return current; }

 private:
  std::string current;
  float remaining = 0;
};

SceneObject* CreateNoticeOverlay(World& world);

}  // namespace jig
