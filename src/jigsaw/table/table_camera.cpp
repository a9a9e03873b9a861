/*
 * Moves and scales an orthographic camera over the table: framing a rectangle, zooming about a
 * screen point and panning by drag. OnUpdate first reports a changed window size, then stops
 * unless a puzzle is playing, then handles the wheel and finally the pointer. A pan is decided
 * once, at the press, and lasts through the panning flag and lastPointer until the release. The
 * scene supplies strips, pieceUnder and onScreenResized as callbacks, and each may stay unset.
 */
#include "jigsaw/table/table_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/pointer.h"
#include "engine/input/wheel.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_3d.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_event_system.h"
#include "jigsaw/table/jigsaw_names.h"
#include "jigsaw/table/move_pieces.h"

namespace jig {

Camera* TableCamera::Cam() const { return Object().GetComponent<Camera>(); }

void TableCamera::Fit(Vec2 center, Vec2 extent) { Fit(center, extent, Strips()); }

float TableCamera::FreeAspect() const {
  const Vec2i screen = GetWorld().ScreenSize();
  const ScreenStrips covered = Strips();
  // At least one pixel, so strips that cover the whole window cannot cause a division by zero.
  const float height = std::max(static_cast<float>(screen.y) - covered.top - covered.bottom, 1.0f);
  return static_cast<float>(std::max(screen.x, 1)) / height;
}

void TableCamera::Fit(Vec2 center, Vec2 extent, ScreenStrips covered) {
  Camera* cam = Cam();
  if (!cam) return;
  const Vec2i screen = GetWorld().ScreenSize();
  const float height = static_cast<float>(std::max(screen.y, 1));
  const float freeHeight = std::max(height - covered.top - covered.bottom, height * 0.2f);
  const float aspect = std::max(cam->Aspect(), 0.01f);
  // The orthographic size is half the height in view, so a width is divided by the aspect to
  // compare. For extent.y 8 in a 1000-pixel window with 800 free, 4 * 1000 / 800 = 5, and the
  // margin makes it 5.2.
  const float half = std::max(extent.y / 2 * height / freeHeight, extent.x / 2 / aspect) * 1.04f;
  // The upper limit gives way when the rectangle needs more, since showing all of it matters more
  // here than the zoom range.
  cam->orthographicSize = std::clamp(half, minOrthographicSize, std::max(maxOrthographicSize, half));
  // The free part's centre lies this many world units below the window's.
  const float below = (covered.top + freeHeight / 2 - height / 2) * 2 * cam->orthographicSize / height;
  // Raising the camera lowers the picture. With 200 pixels covered at the top only, the free
  // centre is 100 pixels below the window's, which at size 5.2 is 1.04 units.
  const Vec3 p = GetTransform().Position();
  GetTransform().SetPosition({center.x, center.y + below, p.z});
}

void TableCamera::ShowHome() {
  if (Camera* cam = Cam()) cam->orthographicSize = homeOrthographicSize;
  GetTransform().SetPosition(homePosition);
}

void TableCamera::ZoomAbout(Vec2 screen, float factor) {
  Camera* cam = Cam();
  if (!cam || factor <= 0) return;
  const Vec3 before = cam->ScreenToWorldPoint({screen.x, screen.y, 10});
  // At either limit the size stays the same, so before equals after and the camera does not creep.
  cam->orthographicSize = std::clamp(cam->orthographicSize / factor, minOrthographicSize, maxOrthographicSize);
  const Vec3 after = cam->ScreenToWorldPoint({screen.x, screen.y, 10});
  const Vec3 p = GetTransform().Position();
  GetTransform().SetPosition({p.x + before.x - after.x, p.y + before.y - after.y, p.z});
}

void TableCamera::OnUpdate() {
  World& world = GetWorld();
  const Vec2i screen = world.ScreenSize();
  if (screen.x != lastScreen.x || screen.y != lastScreen.y) {
    // The first frame only records the size; the callback waits for a real change. It also runs
    // while play is stopped, as the check for that comes later.
    const bool resized = lastScreen.x != 0;
    lastScreen = screen;
    if (resized && onScreenResized) onScreenResized();
  }
  Camera* cam = Cam();
  if (!cam || (movePieces && !movePieces->isPuzzlePlaying)) {
    panning = false;
    return;
  }
  const Wheel& wheel = Wheel::Of(world);
  // The power makes opposite steps cancel: two steps in give 1.15² = 1.3225, two steps out its
  // inverse.
  if (wheel.StepsThisFrame() != 0) ZoomAbout(wheel.Position(), std::pow(zoomPerStep, wheel.StepsThisFrame()));

  const Pointer& pointer = Pointer::Of(world);
  if (pointer.PressedThisFrame()) {
    const Vec2 at = pointer.PressPosition();
    bool onPiece = false;
    if (pieceUnder) {
      onPiece = pieceUnder(at);
    } else {
      const auto hit = Physics3D::Of(world).Raycast(cam->ScreenPointToRay(at));
      onPiece = hit && hit->collider->Object().CompareTag(kTagLoosePiece);
    }
    panning = !onPiece && !MovePieces::InterfaceTakesPress(UiEventSystem::Of(world).RaycastAll(at)) &&
              !(movePieces && movePieces->isSelected && !movePieces->Lifted());
    lastPointer = at;
  }
  if (panning && pointer.Held()) {
    const Vec2 now = pointer.Position();
    const Vec3 a = cam->ScreenToWorldPoint({lastPointer.x, lastPointer.y, 10});
    const Vec3 b = cam->ScreenToWorldPoint({now.x, now.y, 10});
    const Vec3 p = GetTransform().Position();
    // The camera moves against the drag, so the table follows the pointer. Both points are
    // converted before the move, with the same view.
    GetTransform().SetPosition({p.x - (b.x - a.x), p.y - (b.y - a.y), p.z});
    lastPointer = now;
  }
  if (pointer.ReleasedThisFrame() || !pointer.Held()) panning = false;
}

void TableCamera::Describe(Inspector& in) {
  in.Field("minOrthographicSize", minOrthographicSize);
  in.Field("maxOrthographicSize", maxOrthographicSize);
  in.Field("zoomPerStep", zoomPerStep);
  in.Field("movePieces", movePieces);
  in.Field("panning", panning);
  in.Field("homePosition", homePosition);
  in.Field("homeOrthographicSize", homeOrthographicSize);
}

}  // namespace jig
