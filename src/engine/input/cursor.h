// Cursor: the pointer image. SetCursor(image, hotSpot, mode) shows a picture whose hot spot (pixels
// from its top-left corner) is the active point. With a system pointer (a CursorBackend given by the
// app for a real screen) and mode Auto the system draws it; with ForceSoftware, off screen or headless
// the interface draws it as its last quad at the pointer. The current image stays inspectable either
// way (CurrentImage()).
#pragma once
#include <memory>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/core/world_service.h"
#include "engine/input/cursor_backend.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture.h"

namespace jig {

enum class CursorMode { Auto, ForceSoftware };
const char* EnumName(CursorMode mode);

class Cursor final : public WorldService {
 public:
  explicit Cursor(World& world) : WorldService(world) {}
  ~Cursor() override;
  static Cursor& Of(World& world) { return world.Service<Cursor>(); }
  int Order() const override { return 1000; }

  // The system pointer to use from now on; null: the interface draws the image.
  void SetBackend(std::unique_ptr<CursorBackend> backend);

  // A null image goes back to the system's own arrow.
  void SetCursor(TexturePtr image, Vec2 hotSpot, CursorMode mode = CursorMode::Auto);

  const TexturePtr& CurrentImage() const { return image; }
  Vec2 HotSpot() const { return hotSpot; }
  CursorMode Mode() const { return mode; }
  // The system draws the current image.
  bool IsHardware() const { return hardware; }
  // The interface draws the current image (see AppendSoftwareQuad).
  bool DrawsSoftware() const { return image && !hardware; }
  int ChangeCount() const { return changes; }

  // The software cursor at `pointer` (screen pixels, y down) as a quad of the image's pixel size.
  void AppendSoftwareQuad(DrawList& list, Vec2 pointer) const;

 private:
  std::unique_ptr<CursorBackend> backend;
  TexturePtr image;
  Vec2 hotSpot{};
  CursorMode mode = CursorMode::Auto;
  bool hardware = false;
  int changes = 0;
};

}  // namespace jig
