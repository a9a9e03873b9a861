/*
 * Keeps three pointer lists sorted by InstanceId, using the same pair of binary-search helpers for
 * each. The registry doesn't own the components, so each must be removed before it is destroyed.
 */
#include "engine/render/render_registry.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/renderer_base.h"
#include "engine/render/sprite_mask.h"

namespace jig {
namespace {

// Sorted by InstanceId, i.e. creation order; new components nearly always go at the end.
template <typename T>
void InsertSorted(std::vector<T*>& list, T& item) {
  // Finds the first entry whose id is not below the item's: for ids 3, 7, 9 and a new 8, that is
  // the slot of 9.
  auto it = std::lower_bound(list.begin(), list.end(), item.InstanceId(),
                             [](const T* a, uint64_t id) { return a->InstanceId() < id; });
  // Adding an item twice leaves one entry.
  if (it != list.end() && *it == &item) return;
  list.insert(it, &item);
}

template <typename T>
void EraseSorted(std::vector<T*>& list, T& item) {
  auto it = std::lower_bound(list.begin(), list.end(), item.InstanceId(),
                             [](const T* a, uint64_t id) { return a->InstanceId() < id; });
  // Removing an unlisted item does nothing.
  if (it != list.end() && *it == &item) list.erase(it);
}

}  // namespace

void RenderRegistry::Add(Renderer& r) { InsertSorted(renderers, r); }
void RenderRegistry::Remove(Renderer& r) { EraseSorted(renderers, r); }
void RenderRegistry::Add(SpriteMask& m) { InsertSorted(masks, m); }
void RenderRegistry::Remove(SpriteMask& m) { EraseSorted(masks, m); }
void RenderRegistry::Add(Camera& c) { InsertSorted(cameras, c); }
void RenderRegistry::Remove(Camera& c) { EraseSorted(cameras, c); }

}  // namespace jig
