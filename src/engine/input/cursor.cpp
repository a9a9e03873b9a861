/*
 * Settles, whenever the image or the backend changes, who draws the pointer, and keeps the outcome
 * in `hardware`, which later calls read to decide on restoring the system arrow or adding a quad.
 */
#include "engine/input/cursor.h"

namespace jig {

const char* EnumName(CursorMode mode) { return mode == CursorMode::ForceSoftware ? "ForceSoftware" : "Auto"; }

Cursor::~Cursor() {
  if (backend && hardware) backend->ShowDefault();
}

void Cursor::SetBackend(std::unique_ptr<CursorBackend> newBackend) {
  // Must run before the swap, since `hardware` describes the old backend.
  if (backend && hardware) backend->ShowDefault();
  backend = std::move(newBackend);
  hardware = false;
  // Offers the current image to the new backend, which also raises the change count.
  if (image) SetCursor(image, hotSpot, mode);
}

void Cursor::SetCursor(TexturePtr newImage, Vec2 newHotSpot, CursorMode newMode) {
  image = std::move(newImage);
  hotSpot = newHotSpot;
  mode = newMode;
  ++changes;
  const bool system = backend && backend->SystemCursorsAvailable();
  if (!image) {
    if (system && hardware) backend->ShowDefault();
    hardware = false;
    return;
  }
  if (system && mode == CursorMode::Auto && backend->ShowImage(image, hotSpot)) {
    hardware = true;
  } else {
    if (system) backend->HideSystemPointer();  // ours is drawn instead of the system arrow
    hardware = false;
  }
}

void Cursor::AppendSoftwareQuad(DrawList& list, Vec2 pointer) const {
  if (!DrawsSoftware() || image->Width() <= 0 || image->Height() <= 0) return;
  // With the pointer at (100, 50) and a hot spot of (4, 2), the quad's top-left corner is (96,
  // 48).
  const float x = pointer.x - hotSpot.x, y = pointer.y - hotSpot.y;
  const float w = static_cast<float>(image->Width()), h = static_cast<float>(image->Height());
  QuadCmd q;
  // Screen space is y down: the quad's lower edge is at y + h.
  q.corners = {Vec3{x, y + h, 0}, Vec3{x + w, y + h, 0}, Vec3{x + w, y, 0}, Vec3{x, y, 0}};
  q.uvs = {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}};
  q.texture = image.get();
  q.color = Color::White();
  q.sortingOrder = 1 << 30;
  list.commands.emplace_back(q);
}

}  // namespace jig
