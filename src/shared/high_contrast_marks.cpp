/*
 * Reads the switch from the store, writes it there, and pushes it to MarkContrast.
 */
#include "shared/high_contrast_marks.h"

#include "engine/io/key_value_store.h"
#include "engine/render/mark_contrast.h"
#include "engine/run/engine_context.h"

namespace jig {

bool HighContrastMarks(World& world) {
  const KeyValueStore* store = EngineContext::Of(world).store;
  return store && store->GetInt(kHighContrastMarksKey, 0) != 0;
}

void SetHighContrastMarks(World& world, bool high) {
  // Without a store the choice still reaches the marks, but a later ApplyHighContrastMarks turns
  // them off, since the read then gives false.
  if (KeyValueStore* store = EngineContext::Of(world).store) store->SetInt(kHighContrastMarksKey, high ? 1 : 0);
  MarkContrast::Of(world).SetHigh(high);
}

void ApplyHighContrastMarks(World& world) { MarkContrast::Of(world).SetHigh(HighContrastMarks(world)); }

}  // namespace jig
