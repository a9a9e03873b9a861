/*
 * Simulates a burst of particles in world space and draws each as one rotated quad. Enabling only
 * marks a start as pending; the next update calls Play, and later updates age, move and remove
 * particles until none are left. The flags playing and playPending together with the particle list
 * form the whole state, which Play and Stop both reset. Particles don't follow the object once
 * thrown.
 */
#include "engine/render/particle_burst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/draw_list_writer.h"

namespace jig {

// The settings are listed by hand, so a new one must be added here or copies will get its default.
// The particles and both flags are left out and start empty and false.
ParticleBurst::ParticleBurst(const ParticleBurst& o)
    : Renderer(o),
      count(o.count),
      lifetime(o.lifetime),
      startSpeedMin(o.startSpeedMin),
      startSpeedMax(o.startSpeedMax),
      spreadDegrees(o.spreadDegrees),
      spin(o.spin),
      gravity(o.gravity),
      startSize(o.startSize),
      colors(o.colors),
      fadeOut(o.fadeOut),
      sprite(o.sprite),
      playOnEnable(o.playOnEnable),
      destroyObjectWhenDone(o.destroyObjectWhenDone) {}

void ParticleBurst::Play() {
  // Cleared so that a call to Play before the first update isn't followed by a second burst from
  // playOnEnable.
  playPending = false;
  playing = true;
  particles.clear();
  Random& random = GetWorld().GetRandom();
  const Vec3 origin = GetTransform().Position();
  const float halfSpread = std::clamp(spreadDegrees, 0.0f, 360.0f) * 0.5f;
  // The two speeds may be set in either order.
  const float speedLo = std::min(startSpeedMin, startSpeedMax), speedHi = std::max(startSpeedMin, startSpeedMax);
  const float spinAbs = std::fabs(spin);
  particles.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = origin;
    // Angle measured from world up, counter-clockwise.
    const float angle = (90.0f + random.Range(-halfSpread, halfSpread)) * kDegToRad;
    // With spreadDegrees 90 the angle lies between 45 and 135 degrees, centred on straight up.
    const float speed = random.Range(speedLo, speedHi);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0};
    p.rotation = random.Range(0.0f, 360.0f);
    p.angularVelocity = random.Range(-spinAbs, spinAbs);
    // Indexing by this value requires the integer Range to exclude its upper bound.
    p.color =
        colors.empty() ? Color::White() : colors[static_cast<size_t>(random.Range(0, static_cast<int>(colors.size())))];
    particles.push_back(p);
  }
}

void ParticleBurst::Stop() {
  particles.clear();
  playing = false;
  playPending = false;
}

Color ParticleBurst::CurrentColor(const Particle& p) const {
  // A lifetime of zero or less would make the division below meaningless, so the colour is left
  // unfaded.
  if (!fadeOut || lifetime <= 0) return p.color;
  // With lifetime 2, age 0.5 and alpha 0.8 the result is 0.8 * 0.75 = 0.6.
  return p.color.WithAlpha(p.color.a * std::clamp(1.0f - p.age / lifetime, 0.0f, 1.0f));
}

void ParticleBurst::OnEnable() {
  // The base call registers the renderer; without it the burst would not be listed for drawing.
  Renderer::OnEnable();
  // Deferred to the update: whoever added or copied us may still be setting us up this frame.
  if (playOnEnable) playPending = true;
}

void ParticleBurst::OnUpdate() {
  if (playPending) {
    Play();
    return;  // born this frame, age 0
  }
  if (!playing) return;
  const float dt = GetWorld().GetTime().deltaTime;
  for (Particle& p : particles) {
    p.age += dt;
    // Velocity changes before position, so each step already uses the new speed.
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
  }
  std::erase_if(particles, [&](const Particle& p) { return p.age >= lifetime; });
  // A burst with count 0 also ends here, on the update after Play. Stop clears playing, so a
  // stopped burst never gets this far and its object isn't destroyed.
  if (particles.empty()) {
    playing = false;
    if (destroyObjectWhenDone) GetWorld().Destroy(&Object());
  }
}

Aabb ParticleBurst::Bounds() const {
  if (particles.empty()) {
    const Vec3 p = GetTransform().Position();
    return {p, p};
  }
  // Half the diagonal is 0.70711 times the side; the factor is rounded up.
  const float r = startSize * 0.7072f;  // half the diagonal: any rotation stays inside
  Aabb box{particles[0].position, particles[0].position};
  for (const Particle& p : particles) box.Encapsulate({p.position, p.position});
  // The quads lie flat in the XY plane, so z needs no padding.
  box.min -= Vec3{r, r, 0};
  box.max += Vec3{r, r, 0};
  return box;
}

void ParticleBurst::AppendCommands(DrawListWriter& out, StencilTest stencil) const {
  const auto uvs = SpriteQuadUvs(sprite.get());
  const Texture* texture = sprite ? sprite->texture.get() : nullptr;
  const float half = startSize * 0.5f;
  const uint64_t id = Object().InstanceId();
  for (const Particle& p : particles) {
    const float a = p.rotation * kDegToRad;
    const float c = std::cos(a) * half, s = std::sin(a) * half;
    // Half-diagonals of the rotated square: (c - s, s + c) is the upper-right corner's offset.
    const Vec3 ur{c - s, s + c, 0}, ul{-c - s, -s + c, 0};
    QuadCmd& q = out.Next<QuadCmd>();
    // Opposite corners are negations of each other, giving lower-left, lower-right, upper-right,
    // upper-left. At rotation 0, ur is (half, half) and ul is (-half, half).
    q.corners = {p.position - ur, p.position - ul, p.position + ur, p.position + ul};
    q.uvs = uvs;
    q.texture = texture;
    q.color = CurrentColor(p);
    q.stencil = stencil;
    q.sourceId = id;
    q.sortingOrder = sortingOrder;
  }
}

void ParticleBurst::Describe(Inspector& in) {
  in.Field("count", count);
  in.Field("lifetime", lifetime);
  in.Field("startSpeedMin", startSpeedMin);
  in.Field("startSpeedMax", startSpeedMax);
  in.Field("spreadDegrees", spreadDegrees);
  in.Field("spin", spin);
  in.Field("gravity", gravity);
  in.Field("startSize", startSize);
  in.Field("colors", colors);
  in.Field("fadeOut", fadeOut);
  in.Field("sprite", sprite);
  in.Field("sortingOrder", sortingOrder);
  in.Field("playOnEnable", playOnEnable);
  in.Field("destroyObjectWhenDone", destroyObjectWhenDone);
  in.ReadOnly("isPlaying", IsPlaying());
  in.ReadOnly("particleCount", static_cast<int>(particles.size()));
}

}  // namespace jig
