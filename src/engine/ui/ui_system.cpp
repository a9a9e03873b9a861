/*
 * Keeps the list of registered canvases, works out the root ones afresh on each request, and hands
 * out the font library. The canvas pointers are not owned, so a canvas must be unregistered before
 * it goes away.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/render/text_raster.h"
#include "engine/run/engine_context.h"
#include "engine/ui/canvas.h"

namespace jig {

UiSystem::UiSystem(World& world) : WorldService(world) {}
// Defined here because destroying ownFonts needs the complete FontLibrary, which the header only
// declares.
UiSystem::~UiSystem() = default;

void UiSystem::Register(Canvas* canvas) {
  if (std::find(canvases.begin(), canvases.end(), canvas) == canvases.end()) canvases.push_back(canvas);
}

void UiSystem::Unregister(Canvas* canvas) { std::erase(canvases, canvas); }

std::vector<Canvas*> UiSystem::RootCanvases() const {
  std::vector<Canvas*> roots;
  roots.reserve(canvases.size());
  for (Canvas* c : canvases) {
    const Transform* parent = c->GetTransform().Parent();
    if (c->Object().IsDestroyPending()) continue;
    // The search starts at the parent, so a canvas does not find itself.
    if (parent && parent->Object().GetComponentInParent<Canvas>()) continue;  // drawn by the outer canvas
    roots.push_back(c);
  }
  // The sort is stable, so canvases with equal sortingOrder keep their registration order.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

FontLibrary& UiSystem::Fonts() {
  if (const EngineContext* context = world.FindService<EngineContext>(); context && context->fonts) {
    return *context->fonts;
  }
  if (!ownFonts) ownFonts = std::make_unique<FontLibrary>();
  return *ownFonts;
}

}  // namespace jig
