// MarkStyle: how a mark is drawn along an outline: a light ink stroke inside a dark rim (so it reads on
// light and dark pictures alike), solid, dashed or as a double line, and an optional badge (a tick in a
// disc, or an arrow pointing down at the outline from above). Lengths are in the outline's own units.
// Emphasised() is the high-contrast form: twice the width, pure white on pure black.
#pragma once
#include "engine/core/math.h"

namespace jig {

enum class MarkStroke { None, Solid, Dashed, Double };
enum class MarkBadge { None, Tick, Arrow };

const char* EnumName(MarkStroke value);
const char* EnumName(MarkBadge value);

struct MarkStyle {
  MarkStroke stroke = MarkStroke::Solid;
  float width = 0.05f;  // the ink across (Double: both lines and the gap between them)
  float rim = 0.015f;   // the dark rim on either side of the ink
  float outset = 0;     // how far outside the outline the stroke begins
  float dash = 0.2f;    // Dashed: the length of one dash and its gap, about
  Color ink = Color::White();
  Color rimColor{0.05f, 0.05f, 0.08f, 0.7f};
  MarkBadge badge = MarkBadge::None;
  float badgeSize = 0.25f;  // the tick's disc across, or the arrow's length
  Color badgeFill{0.16f, 0.55f, 0.3f, 1};

  constexpr bool operator==(const MarkStyle&) const = default;
};

inline constexpr float kEmphasisWidthFactor = 2.0f;

// The high-contrast form of a style: thicker outlines and badges, pure white ink on a black rim.
constexpr MarkStyle Emphasised(MarkStyle style) {
  style.width *= kEmphasisWidthFactor;
  style.rim *= kEmphasisWidthFactor;
  style.dash *= 1.5f;  // thicker dashes need longer ones to stay dashes
  style.badgeSize *= 1.25f;
  style.ink = Color::White();
  style.rimColor = Color::Black();
  style.badgeFill = Color::Black();
  return style;
}

}  // namespace jig
