// BuildUiDrawList: appends the interface to a frame's DrawList, after the world: a ViewCmd labelled
// "ui" whose projection is an orthographic map of screen pixels (origin top-left, y down, the same
// space as the Pointer and the driver), then every visible Image and Text quad in drawing order
// (canvases by sortingOrder; parents before children, siblings in order), then the software cursor.
// Quads come out already clipped by RectMasks, so the interface needs no stencil pass.
#pragma once
#include <cstddef>

#include "engine/render/draw_list.h"

namespace jig {

class World;

// Returns how many interface quads were added (the view and the cursor not counted).
size_t BuildUiDrawList(World& world, DrawList& list);

}  // namespace jig
