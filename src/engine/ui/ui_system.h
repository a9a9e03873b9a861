// UiSystem: the interface's per-world bookkeeping: the enabled canvases (so drawing and hit tests
// never search the whole scene) and the font library that Text labels rasterise with (the engine
// context's one, or a library of its own when the app gave none). Reached with UiSystem::Of(world).
#pragma once
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/core/world_service.h"

namespace jig {

class Canvas;
class FontLibrary;

class UiSystem final : public WorldService {
 public:
  explicit UiSystem(World& world);
  ~UiSystem() override;
  static UiSystem& Of(World& world) { return world.Service<UiSystem>(); }

  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);
  // Root canvases (no canvas above them) in drawing order: ascending sortingOrder, then enabling order.
  std::vector<Canvas*> RootCanvases() const;

  FontLibrary& Fonts();

 private:
  std::vector<Canvas*> canvases;
  std::unique_ptr<FontLibrary> ownFonts;
};

}  // namespace jig
