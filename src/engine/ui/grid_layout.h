// GridLayout: lays out the active children of its interface object in rows of `columns` equal cells,
// from the top edge down, the whole grid centred horizontally; with fitHeight its own rectangle takes
// the height of the rows, so a ScrollView can scroll it. It arranges when enabled and every late
// update, so children added at run time (shop buttons, collection pictures) fall into place at once.
//   auto* grid = content->AddComponent<GridLayout>(); grid->cellSize = {260, 378}; grid->columns = 3;
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace jig {

class GridLayout final : public Component {
  JIG_COMPONENT(GridLayout)

 public:
  void Describe(Inspector& in) override;
  void OnEnable() override { Arrange(); }
  void OnLateUpdate() override { Arrange(); }

  void Arrange();

  Vec2 cellSize{200, 200};
  Vec2 spacing{20, 20};
  int columns = 3;
  float paddingTop = 0;
  float paddingBottom = 0;
  bool fitHeight = true;
};

}  // namespace jig
