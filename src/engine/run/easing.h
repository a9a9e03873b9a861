// Easing curves for tweens. OutQuad, the ease-out quadratic curve, is every animation's default.
#pragma once

namespace jig {

enum class Ease { Linear, OutQuad, InQuad, InOutQuad, OutCubic, OutBack };

const char* EnumName(Ease e);
float Evaluate(Ease ease, float t);

}  // namespace jig
