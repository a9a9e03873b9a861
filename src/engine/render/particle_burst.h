// ParticleBurst: a short burst of coloured quads (placement sparkles, confetti). Play() throws `count`
// particles from the object's position in random directions within `spreadDegrees` around world up;
// they fall with `gravity`, spin, fade out over `lifetime` and are drawn at `sortingOrder` (sprite
// quads, or plain quads without a sprite). With playOnEnable the burst starts on the first update
// after the component is enabled, so a copy made from a template bursts where it was put.
//   burst->destroyObjectWhenDone = true;   // a spawned effect cleans itself up
#pragma once
#include <span>
#include <vector>

#include "engine/render/renderer_base.h"
#include "engine/render/sprite.h"

namespace jig {

class ParticleBurst final : public Renderer {
  JIG_COMPONENT(ParticleBurst)

 public:
  struct Particle {
    Vec3 position;              // world
    Vec3 velocity;              // world units per second
    float rotation = 0;         // degrees about the view axis
    float angularVelocity = 0;  // degrees per second
    float age = 0;
    Color color;
  };

  int count = 30;
  float lifetime = 1.0f;       // seconds each particle lives
  float startSpeedMin = 2.0f;  // world units per second
  float startSpeedMax = 5.0f;
  float spreadDegrees = 360.0f;  // emission cone around world up; 360 = every direction
  float spin = 360.0f;           // each particle spins at a random rate in [-spin, spin] degrees/s
  float gravity = 9.81f;         // world units per second squared, downwards
  float startSize = 0.15f;       // world units, the quad's side
  std::vector<Color> colors;     // each particle takes one at random; empty = white
  bool fadeOut = true;           // alpha falls to zero over the lifetime
  SpritePtr sprite;              // null: a plain quad
  bool playOnEnable = true;
  bool destroyObjectWhenDone = false;

  ParticleBurst() = default;
  // A copy takes the settings, not the particles in flight.
  ParticleBurst(const ParticleBurst& other);

  // Starts a new burst (dropping any particles still alive).
  void Play();
  void Stop();
  bool IsPlaying() const { return playing || playPending; }
  std::span<const Particle> Particles() const { return particles; }
  // The particle's colour now, with the fade applied.
  Color CurrentColor(const Particle& p) const;

  Aabb Bounds() const override;
  bool HasSomethingToDraw() const override { return !particles.empty(); }
  void AppendCommands(DrawListWriter& out, StencilTest stencil) const override;
  void Describe(Inspector& in) override;
  void OnEnable() override;
  void OnUpdate() override;

 private:
  std::vector<Particle> particles;
  bool playing = false;
  bool playPending = false;
};

}  // namespace jig
