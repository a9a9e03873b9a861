/*
 * Shapes a tween's progress with fixed polynomials, clamping input outside 0..1 to the end values,
 * and gives each curve its name as text.
 */
#include "engine/run/easing.h"

namespace jig {

const char* EnumName(Ease e) {
  switch (e) {
    case Ease::Linear:
      return "Linear";
    case Ease::OutQuad:
      return "OutQuad";
    case Ease::InQuad:
      return "InQuad";
    case Ease::InOutQuad:
      return "InOutQuad";
    case Ease::OutCubic:
      return "OutCubic";
    case Ease::OutBack:
      return "OutBack";
  }
  return "OutQuad";
}

float Evaluate(Ease ease, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InQuad:
      return t * t;
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::OutCubic: {
      const float u = t - 1;
      return u * u * u + 1;
    }
    // The curve overshoots before it settles: at t = 0.5, u is -0.5 and the result is 0.25 *
    // 0.35079 + 1, about 1.088.
    case Ease::OutBack: {
      const float s = 1.70158f;
      const float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
  }
  return t;
}

}  // namespace jig
