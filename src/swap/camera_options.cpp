/*
 * Sets the cursor on creation and afterwards only on the frames where the pointer goes down or
 * comes up.
 */
#include "swap/camera_options.h"

#include "engine/input/pointer.h"

namespace jig {

void CameraOptions::OnCreate() { Cursor::Of(GetWorld()).SetCursor(releasedCursorState, hotSpot, mode); }

void CameraOptions::OnUpdate() {
  const Pointer& pointer = Pointer::Of(GetWorld());
  if (pointer.PressedThisFrame()) Cursor::Of(GetWorld()).SetCursor(pressedCursorState, hotSpot, mode);
  // Tested after the press, so a press and release within one frame end on the released image.
  if (pointer.ReleasedThisFrame()) Cursor::Of(GetWorld()).SetCursor(releasedCursorState, hotSpot, mode);
}

void CameraOptions::Describe(Inspector& in) {
  in.Field("pressedCursorState", pressedCursorState);
  in.Field("releasedCursorState", releasedCursorState);
  in.Field("hotSpot", hotSpot);
  in.Field("mode", mode);
}

}  // namespace jig
