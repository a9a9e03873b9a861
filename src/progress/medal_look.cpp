/*
 * Sets one opacity, 1 or 0.25, on a medal and its direct child images, leaving their red, green
 * and blue as they were.
 */
#include "progress/medal_look.h"

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"

namespace jig {
namespace {
constexpr float kFadedAlpha = 0.25f;
}

void ShowMedal(Image& medal, bool earned) {
  const float alpha = earned ? 1.0f : kFadedAlpha;
  medal.color.a = alpha;
  Transform& t = medal.GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) {
    if (auto* emblem = t.Child(i)->Object().GetComponent<Image>()) emblem->color.a = alpha;
  }
}

}  // namespace jig
