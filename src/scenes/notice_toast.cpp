#include "scenes/notice_toast.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/run/notices.h"
#include "engine/run/translations.h"
#include "engine/ui/image.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_tweens.h"
#include "scenes/ui_kit.h"

namespace jig {
namespace {
// Above every scene's canvas and the in-game windows, below nothing the player must tap.
constexpr int kOverlayOrder = 900;
constexpr Vec2 kToastSize{960, 190};
constexpr int kFontSize = 40;
}  // namespace

void NoticeToast::Describe(Inspector& in) {
  in.Field("panel", panel);
  in.Field("label", label);
  in.Field("shownY", shownY);
  in.Field("hiddenY", hiddenY);
  in.Field("slideSeconds", slideSeconds);
  in.Field("showSeconds", showSeconds);
  in.ReadOnly("current", current);
}

void NoticeToast::OnUpdate() {
  if (!panel || !label) return;
  const float dt = GetWorld().GetTime().unscaledDeltaTime;
  if (!current.empty()) {
    const bool wasShowing = remaining > slideSeconds;
    remaining -= dt;
    if (wasShowing && remaining <= slideSeconds) AnchorPosYTo(*panel, hiddenY, slideSeconds);
    if (remaining > 0) return;
    current.clear();
    panel->Object().SetActive(false);
  }
  auto next = Notices::Of(GetWorld()).TakeNext();
  if (!next) return;
  current = std::move(*next);
  label->text = current;
  // Notices are posted in English; the toast shows the player's language when the table has the text.
  if (std::string key = Translations::Of(GetWorld()).KeyOfEnglish(current); !key.empty()) Localize(label, std::move(key));
  remaining = showSeconds + slideSeconds;
  panel->Object().SetActive(true);
  panel->anchoredPosition = {0, hiddenY};
  AnchorPosYTo(*panel, shownY, slideSeconds);
}

SceneObject* CreateNoticeOverlay(World& world) {
  Notices::Of(world);  // in the frame from now on, so failed loads are picked up before the toast looks
  SceneObject* canvas = MakeCanvas(world, "Notices", kOverlayOrder);
  world.DontDestroyOnLoad(canvas);
  SceneObject* panel = MakePanel(world, canvas, "Toast", {0, 260}, kToastSize, Palette::Ink, {0.5f, 1.0f});
  panel->GetComponent<UiRect>()->pivot = {0.5f, 1.0f};
  if (auto* image = panel->GetComponent<Image>()) image->raycastTarget = false;
  Text* text = MakeLabel(world, panel, "Text", "", {0, 0}, kToastSize - Vec2{80, 30}, kFontSize, Palette::Cream);
  text->raycastTarget = false;
  panel->SetActive(false);
  auto* toast = canvas->AddComponent<NoticeToast>();
  toast->panel = panel->GetComponent<UiRect>();
  toast->label = text;
  return canvas;
}

}  // namespace jig
