// The game's marks: one look per state a piece or a button shows, told apart by their shape (dashed,
// double, solid, a tick badge, a ring with an arrow) and never by colour alone, so they read the same in
// greyscale and to colour-blind players. Sizes scale with `size`, the marked thing's shorter side in
// the outline's units.
//   mark->SetStyle(MarkLook(MarkKind::Selected, cellSide));
#pragma once
#include <array>

#include "engine/render/mark_style.h"

namespace jig {

enum class MarkKind {
  Selected,  // the swap puzzle's piece picked for a swap (dashed)
  Lifted,    // the jigsaw's piece lifted by a tap or a key (double line)
  Focus,     // the keyboard's focus (a thick solid ring, set off a little)
  Hint,      // the piece a hint is moving (a ring set off the piece, with an arrow pointing at it)
  Placed,    // a jigsaw piece just placed on the board (thin line with a tick)
  Home,      // a swap piece on its home cell (a tick badge)
};

inline constexpr std::array<MarkKind, 6> kMarkKinds{MarkKind::Selected, MarkKind::Lifted, MarkKind::Focus,
                                                    MarkKind::Hint,     MarkKind::Placed, MarkKind::Home};

const char* EnumName(MarkKind kind);

MarkStyle MarkLook(MarkKind kind, float size);

}  // namespace jig
