/*
 * Places child rectangles in a grid by writing a fixed anchor, position and size to each, then
 * optionally sizes its own rectangle to the rows.
 */
#include "engine/ui/grid_layout.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace jig {

void GridLayout::Describe(Inspector& in) {
  in.Field("cellSize", cellSize);
  in.Field("spacing", spacing);
  in.Field("columns", columns);
  in.Field("paddingTop", paddingTop);
  in.Field("paddingBottom", paddingBottom);
  in.Field("fitHeight", fitHeight);
}

void GridLayout::Arrange() {
  const int perRow = std::max(1, columns);
  int placed = 0;
  for (Transform* child : GetTransform().Children()) {
    SceneObject& o = child->Object();
    UiRect* rect = o.GetComponent<UiRect>();
    // Skipped children take no cell, so the ones after them close the gap.
    if (!rect || !o.ActiveSelf() || o.IsDestroyPending()) continue;
    const int row = placed / perRow;
    const int column = placed % perRow;
    // Offsets are from the top centre: 3 columns of 200 with spacing 20 give -220, 0 and 220. A
    // short last row still fills from the left.
    const float x = (column - (perRow - 1) * 0.5f) * (cellSize.x + spacing.x);
    const float y = -(paddingTop + row * (cellSize.y + spacing.y) + cellSize.y * 0.5f);
    rect->SetFixed({0.5f, 1}, {x, y}, cellSize);
    ++placed;
  }
  if (!fitHeight) return;
  UiRect* own = Object().GetComponent<UiRect>();
  if (!own) return;
  // Rounds up: 7 children in 3 columns make 3 rows.
  const int rows = (placed + perRow - 1) / perRow;
  const float height = paddingTop + paddingBottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
  own->SetSizeWithCurrentAnchors(1, height);
}

}  // namespace jig
