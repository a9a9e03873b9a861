/*
 * Measures the loose units on the table, has PlanSpread choose a corner for each, then starts one
 * glide per unit and fits the view to the planned area. The glides run as routines, so the pieces
 * are still on their way when the call returns.
 */
#include "jigsaw/panels/classic_spread.h"

#include <algorithm>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "jigsaw/table/depth_order.h"
#include "jigsaw/table/free_table.h"
#include "jigsaw/table/glide.h"
#include "jigsaw/table/jigsaw_names.h"
#include "jigsaw/table/move_pieces.h"
#include "jigsaw/table/spread_layout.h"
#include "jigsaw/table/table_camera.h"

namespace jig {

void SpreadLoosePieces(Component& owner, SceneObject& root, const SceneObject* board, TableCamera* view,
                       MovePieces* move) {
  const float front = RenumberLooseDepths(root);
  if (move) move->zPos = front;

  std::vector<SceneObject*> units;
  std::vector<Rect> boxes;
  std::vector<Vec2> sizes;
  float smallest = 1e9f;
  for (Transform* child : root.GetTransform().Children()) {
    SceneObject& unit = child->Object();
    // A unit is a piece with the loose tag or a group, known by its name. One without a drawn box
    // is skipped before any push, which keeps the three vectors on the same index.
    if (!unit.CompareTag(kTagLoosePiece) && unit.Name() != kGroupName) continue;
    const std::optional<Rect> box = DrawnRect(unit);
    if (!box) continue;
    units.push_back(&unit);
    boxes.push_back(*box);
    sizes.push_back({box->width, box->height});
    smallest = std::min({smallest, box->width, box->height});
  }
  const std::optional<Rect> boardBox = board ? DrawnRect(*board) : std::nullopt;
  const Vec3 at = root.GetTransform().Position();
  // Without a drawn board, the area to keep clear shrinks to a point at the root.
  const Rect keepOut = boardBox.value_or(Rect{at.x, at.y, 0, 0});

  const float gap = units.empty() ? 0 : smallest * 0.04f;
  const float aspect = view ? view->FreeAspect() : 9.0f / 16.0f;
  const SpreadPlan plan = PlanSpread(sizes, keepOut, aspect, gap);
  World& world = owner.GetWorld();
  for (size_t i = 0; i < units.size(); ++i) {
    const Vec3 p = units[i]->GetTransform().Position();
    // The plan places drawn boxes, not origins, so the unit moves by the difference: box x 3,
    // corner x 10 and position x 4 give a move of 7, to x 11. Depth stays as renumbered.
    const Vec2 by = plan.corners[i] - Vec2{boxes[i].x, boxes[i].y};
    owner.StartRoutine(GlideTo(world, units[i], {p.x + by.x, p.y + by.y, p.z}, kSpreadSpeed));
  }
  if (view) view->Fit(plan.area.Center(), {plan.area.width, plan.area.height});
}

}  // namespace jig
