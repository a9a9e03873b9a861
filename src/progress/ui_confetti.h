// UiConfetti: a burst of confetti drawn on the interface, above the panel it sits in (the world's
// particles are drawn under every canvas, so a win screen needs its own). Burst() throws `count`
// small coloured pieces from the object's centre, upwards within `spreadDegrees`; they fall, spin,
// fade over `lifetime` and are removed. Each piece is an Image child of this object.
//   confetti->Burst();
#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace jig {

class UiRect;

class UiConfetti final : public Component {
  JIG_COMPONENT(UiConfetti)

 public:
  UiConfetti() = default;
  // A copy takes the settings, not the pieces in flight.
  UiConfetti(const UiConfetti& other);

  void Describe(Inspector& in) override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnEnable() override;

  static constexpr const char* kPieceName = "Confetti";

  // Starts a new burst; pieces of an earlier one are removed.
  void Burst();
  bool IsPlaying() const { return !pieces.empty(); }
  int LiveCount() const { return static_cast<int>(pieces.size()); }

  // Bursts each time the object is shown (a completion panel that has no component of its own to ask).
  bool burstOnEnable = false;
  int count = 80;
  float lifetime = 2.2f;  // seconds
  float speedMin = 900;   // reference pixels per second
  float speedMax = 1900;
  float spreadDegrees = 110;  // around straight up
  float gravity = 2200;       // reference pixels per second squared
  float spin = 540;           // degrees per second, either way
  Vec2 pieceSize{26, 16};
  std::vector<Color> colors;
  SpritePtr sprite;

 private:
  struct Piece {
    Ref<UiRect> rect;
    Vec2 position, velocity;
    float rotation = 0, angularVelocity = 0, age = 0;
    Color color;
  };
  void Clear();
  std::vector<Piece> pieces;
};

}  // namespace jig
