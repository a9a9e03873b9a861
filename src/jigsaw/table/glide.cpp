/*
 * Moves a piece along a straight line, one step per frame, as a coroutine.
 */
#include "jigsaw/table/glide.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace jig {

Routine GlideTo(World& world, Ref<SceneObject> piece, Vec3 finalPos, float speed) {
  if (!piece) co_return;
  const Vec3 startingPos = piece->GetTransform().Position();
  float t = 0;
  do {
    t += speed * world.GetTime().deltaTime;
    // Checked again after each wait, since the piece may be gone by then.
    if (!piece) co_return;
    // The clamp stops overshoot: t 0.7 counts as 1.
    piece->GetTransform().SetPosition(startingPos + (finalPos - startingPos) * std::clamp(2 * t, 0.0f, 1.0f));
    co_await NextFrame{};
  } while (t < 0.5f);
  co_await NextFrame{};
}

}  // namespace jig
