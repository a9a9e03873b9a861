/*
 * Gives each kind of mark its name and its drawing style. The lengths are fractions of size, so a
 * mark keeps its proportions at any scale; MarkLook sets common values first and each case then
 * overrides some.
 */
#include "shared/mark_looks.h"

namespace jig {

const char* EnumName(MarkKind kind) {
  switch (kind) {
    case MarkKind::Selected: return "Selected";
    case MarkKind::Lifted: return "Lifted";
    case MarkKind::Focus: return "Focus";
    case MarkKind::Hint: return "Hint";
    case MarkKind::Placed: return "Placed";
    case MarkKind::Home: return "Home";
  }
  // Reached when kind matches no case above.
  return "?";
}

MarkStyle MarkLook(MarkKind kind, float size) {
  MarkStyle s;
  // Cases that don't set these keep them: at size 100, Placed narrows the width to 2.5 but keeps
  // the rim at 1.4 and the badge at 26.
  s.width = size * 0.04f;
  s.rim = size * 0.014f;
  s.dash = size * 0.09f;
  s.badgeSize = size * 0.26f;
  switch (kind) {
    case MarkKind::Selected:
      s.stroke = MarkStroke::Dashed;
      s.width = size * 0.05f;
      break;
    case MarkKind::Lifted:
      s.stroke = MarkStroke::Double;
      s.width = size * 0.075f;
      break;
    case MarkKind::Focus:
      s.stroke = MarkStroke::Solid;
      s.width = size * 0.06f;
      s.outset = size * 0.03f;
      s.ink = Color{1, 0.86f, 0.3f, 1};
      break;
    case MarkKind::Hint:
      s.stroke = MarkStroke::Solid;
      s.width = size * 0.035f;
      s.outset = size * 0.06f;
      s.ink = Color{1, 0.93f, 0.55f, 1};
      s.badge = MarkBadge::Arrow;
      s.badgeSize = size * 0.3f;
      break;
    case MarkKind::Placed:
      s.stroke = MarkStroke::Solid;
      s.width = size * 0.025f;
      s.badge = MarkBadge::Tick;
      break;
    case MarkKind::Home:
      s.stroke = MarkStroke::None;
      s.badge = MarkBadge::Tick;
      s.badgeSize = size * 0.22f;
      break;
  }
  return s;
}

}  // namespace jig
