// FocusSource: things in the world (not interface buttons) that keyboard focus can visit, such as the
// pieces in play. A game component registers itself with UiFocus::AddSource while it is live; the
// focus asks it for what can be reached now and hands it Enter, the arrow keys and Esc for them.
#pragma once
#include <optional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace jig {

class Camera;
class SceneObject;

struct FocusItem {
  Ref<SceneObject> object;
  Rect screen;  // screen pixels, origin top-left, y down
};

class FocusSource {
 public:
  virtual ~FocusSource() = default;
  // What the player can reach now (not under a control or a panel), appended to `out`.
  virtual void CollectFocusItems(std::vector<FocusItem>& out) = 0;
  // Where `object` is drawn now; none when it can no longer take focus (placed, gone, covered).
  virtual std::optional<Rect> FocusRectOf(SceneObject& object) = 0;
  // Enter or Space on `object`.
  virtual void Activate(SceneObject& object) = 0;
  // An arrow key (screen direction, y down; large with Shift) while this source holds something, as a
  // lifted piece: true when it took the key, so the focus does not move.
  virtual bool Steer(Vec2 /*direction*/, bool /*large*/) { return false; }
  // Esc while this source holds something: true when it let go of it (the key goes no further).
  virtual bool Cancel() { return false; }
  // Shows the focus on `object` in the source's own look (true: the ring stays away from it), or
  // takes it off again (`focused` false). A source without a look of its own leaves it to the ring.
  virtual bool MarkFocus(SceneObject& /*object*/, bool /*focused*/) { return false; }
};

// Screen pixels of a world rectangle (x, y at z = 0) as `cam` shows it.
Rect ScreenRectOf(const Camera& cam, const Rect& world);

}  // namespace jig
