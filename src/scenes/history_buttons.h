// The UNDO and REDO buttons of a jigsaw table's bar: each takes one step of the table's history and
// is live only while there is one to take.
//   AddHistoryButtons(world, bar, *history, {-420, 40}, {-210, 40}, {190, 90}, {0.5f, 0});
#pragma once
#include "engine/core/math.h"

namespace jig {

class SceneObject;
class TableHistory;
class World;

void AddHistoryButtons(World& world, SceneObject* parent, TableHistory& history, Vec2 undoAt, Vec2 redoAt, Vec2 size,
                       Vec2 anchor);

}  // namespace jig
