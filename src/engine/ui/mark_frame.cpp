/*
 * Builds a mark's outline from untextured rectangles around the object's rectangle. EmitQuads
 * takes the style from DrawnStyle, multiplies its colours by DrawColor and passes distances
 * outward from the rectangle's edge to Ring or Dashes. The rim goes to the sink before the ink, so
 * the ink lies over it.
 */
#include "engine/ui/mark_frame.h"

#include <algorithm>
#include <cmath>

#include "engine/core/inspector.h"
#include "engine/render/mark_contrast.h"
#include "engine/ui/ui_layout.h"

namespace jig {
namespace {

const Rect kNoUv{0, 0, 1, 1};

// The ring between the rectangle grown by `from` and grown by `to` (to > from), as four quads.
void Ring(UiQuadSink& sink, const Rect& r, float from, float to, Color color) {
  // For r.x = 10, width 100, from 2 and to 5 the edges are 5, 8, 112 and 115.
  const float x0 = r.x - to, x1 = r.x - from, x2 = r.xMax() + from, x3 = r.xMax() + to;
  const float y0 = r.y - to, y1 = r.y - from, y2 = r.yMax() + from, y3 = r.yMax() + to;
  sink.Add({x0, y0, x3 - x0, y1 - y0}, kNoUv, nullptr, color);
  sink.Add({x0, y2, x3 - x0, y3 - y2}, kNoUv, nullptr, color);
  // The side pieces stop at y1 and y2, since the top and bottom ones already hold the corners; an
  // overlap would show darker in a translucent colour.
  sink.Add({x0, y1, x1 - x0, y2 - y1}, kNoUv, nullptr, color);
  sink.Add({x2, y1, x3 - x2, y2 - y1}, kNoUv, nullptr, color);
}

// Dashes along each side of the ring between `from` and `to`, each lengthened by `grow` at both ends
// (the rim under a dash).
void Dashes(UiQuadSink& sink, const Rect& r, float from, float to, float dash, float grow, Color color) {
  const float mid = (from + to) * 0.5f;
  const float w = r.width + 2 * mid, h = r.height + 2 * mid;
  const float across = to - from;
  auto side = [&](float length, auto place) {
    // The period is stretched to fit a whole number of dashes: length 100 with dash 8 gives 100 /
    // 16, rounded to 6, so a period of 16.7 with 9.2 of it drawn. `dash` must be above zero, as it
    // divides.
    const int count = std::max(2, static_cast<int>(std::lround(length / (dash * 2))));
    const float period = length / static_cast<float>(count), on = period * 0.55f;
    for (int k = 0; k < count; ++k) {
      // 0.225 is half of the 0.45 left blank, which centres each dash in its period and leaves
      // equal gaps at both ends of the side.
      const float s = period * (static_cast<float>(k) + 0.225f);
      place(std::max(0.0f, s - grow), std::min(length, s + on + grow));
    }
  };
  const float left = r.x - mid, bottom = r.y - mid;
  side(w, [&](float a, float b) {
    sink.Add({left + a, r.y - to, b - a, across}, kNoUv, nullptr, color);
    sink.Add({left + a, r.yMax() + from, b - a, across}, kNoUv, nullptr, color);
  });
  side(h, [&](float a, float b) {
    sink.Add({r.x - to, bottom + a, across, b - a}, kNoUv, nullptr, color);
    sink.Add({r.xMax() + from, bottom + a, across, b - a}, kNoUv, nullptr, color);
  });
}

}  // namespace

MarkStyle MarkFrame::DrawnStyle() const { return MarkContrast::HighIn(GetWorld()) ? Emphasised(style) : style; }

void MarkFrame::EmitQuads(const UiNode& node, UiQuadSink& sink) {
  const MarkStyle s = DrawnStyle();
  const Color fade = DrawColor(node);
  const Rect& r = node.rect;
  const float in = s.outset, across = s.width, rim = s.rim;
  switch (s.stroke) {
    case MarkStroke::None: return;
    case MarkStroke::Solid:
      Ring(sink, r, in - rim, in + across + rim, s.rimColor * fade);
      Ring(sink, r, in, in + across, s.ink * fade);
      return;
    case MarkStroke::Double:
      // The rim spans the full width and so also fills the gap between the two ink lines: for
      // width 6 the ink covers 0 to 2 and 4 to 6.
      Ring(sink, r, in - rim, in + across + rim, s.rimColor * fade);
      Ring(sink, r, in, in + across / 3, s.ink * fade);
      Ring(sink, r, in + across * 2 / 3, in + across, s.ink * fade);
      return;
    case MarkStroke::Dashed:
      // Widening the ring by `rim` on both sides keeps its middle line, so both calls get the same
      // side lengths and dash positions, and each rim lies exactly under its dash.
      Dashes(sink, r, in - rim, in + across + rim, s.dash, rim, s.rimColor * fade);
      Dashes(sink, r, in, in + across, s.dash, 0, s.ink * fade);
      return;
  }
}

void MarkFrame::Describe(Inspector& in) {
  DescribeGraphic(in);
  in.ReadOnly("stroke", std::string(EnumName(style.stroke)));
  in.ReadOnly("width", style.width);
  in.ReadOnly("highContrast", MarkContrast::HighIn(GetWorld()));
}

}  // namespace jig
