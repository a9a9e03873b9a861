/*
 * Simulates confetti as interface objects moved by hand each frame. Burst creates the child images
 * and a Piece for each with its random motion; OnUpdate advances those pieces, writes the result
 * to their rectangles and removes the expired ones. The piece list drives the animation, while the
 * child objects can outlive it after OnDisable, which is why Clear searches the children by name.
 */
#include "progress/ui_confetti.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"

namespace jig {

// The piece list starts empty because its handles would point at the source's children, and two
// components would then move the same objects.
UiConfetti::UiConfetti(const UiConfetti& other)
    : Component(other),
      count(other.count),
      lifetime(other.lifetime),
      speedMin(other.speedMin),
      speedMax(other.speedMax),
      spreadDegrees(other.spreadDegrees),
      gravity(other.gravity),
      spin(other.spin),
      pieceSize(other.pieceSize),
      colors(other.colors),
      sprite(other.sprite) {}

void UiConfetti::Describe(Inspector& in) {
  in.Field("burstOnEnable", burstOnEnable);
  in.Field("count", count);
  in.Field("lifetime", lifetime);
  in.Field("speedMin", speedMin);
  in.Field("speedMax", speedMax);
  in.Field("spreadDegrees", spreadDegrees);
  in.Field("gravity", gravity);
  in.Field("spin", spin);
  in.Field("pieceSize", pieceSize);
  in.Field("colors", colors);
  in.Field("sprite", sprite);
  in.ReadOnly("liveCount", LiveCount());
}

void UiConfetti::Burst() {
  Clear();
  World& world = GetWorld();
  Random& random = world.GetRandom();
  // A negative count reserves nothing and skips the loop, so the burst is empty.
  pieces.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    SceneObject* o = CreateUiObject(world, kPieceName, &Object());
    UiRect* rect = o->GetComponent<UiRect>();
    rect->SetFixed({0.5f, 0.5f}, {}, pieceSize);
    Piece p;
    // With no colours given, the piece keeps the default Color.
    if (!colors.empty()) p.color = colors[static_cast<size_t>(random.Range(0, static_cast<int>(colors.size())))];
    auto* image = o->AddComponent<Image>(sprite, p.color);
    // Pieces fly over the panel's buttons and must not catch their taps.
    image->raycastTarget = false;
    // Ninety degrees is straight up; a spread of 110 gives angles from 35 to 145.
    const float angle = (90 + random.Range(-spreadDegrees * 0.5f, spreadDegrees * 0.5f)) * kDegToRad;
    const float speed = random.Range(speedMin, speedMax);
    p.rect = rect;
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.rotation = random.Range(0.0f, 360.0f);
    p.angularVelocity = random.Range(-spin, spin);
    o->GetTransform().SetLocalEulerAngles({0, 0, p.rotation});
    pieces.push_back(std::move(p));
  }
}

void UiConfetti::OnUpdate() {
  if (pieces.empty()) return;
  const float dt = GetWorld().GetTime().deltaTime;
  World& world = GetWorld();
  for (Piece& p : pieces) {
    p.age += dt;
    UiRect* rect = p.rect;
    // A piece whose object was destroyed elsewhere is skipped here and dropped from the list at
    // the end of the update.
    if (!rect) continue;
    if (p.age >= lifetime) {
      world.Destroy(&rect->Object());
      continue;
    }
    // Air drag keeps the pieces fluttering down instead of dropping like stones.
    p.velocity.x *= std::exp(-1.5f * dt);
    p.velocity.y -= gravity * dt;
    // Limits the fall to 700 units per second; upward speed is not limited.
    p.velocity.y = std::max(p.velocity.y, -700.0f);
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    rect->anchoredPosition = p.position;
    rect->GetTransform().SetLocalEulerAngles({0, 0, p.rotation});
    // A slow flip about the piece's own axis: its height breathes between full and a sliver.
    const float flip = std::abs(std::cos(p.age * 7 + p.rotation * kDegToRad));
    // The height runs from a quarter to the whole of pieceSize.y, so 16 varies between 4 and 16.
    rect->sizeDelta = {pieceSize.x, pieceSize.y * (0.25f + 0.75f * flip)};
    if (auto* image = rect->Object().GetComponent<Image>()) {
      // Fading takes the last 30% of the life: with a lifetime of 2.2 it starts at 1.54 seconds
      // and is half done at 1.87. Expired pieces have already left the loop, so lifetime is above
      // zero in this division.
      const float fade = std::clamp((lifetime - p.age) / (lifetime * 0.3f), 0.0f, 1.0f);
      image->color = Color{p.color.r, p.color.g, p.color.b, p.color.a * fade};
    }
  }
  // Erasing waits until the loop is over, since removing entries inside it would invalidate the
  // iteration.
  std::erase_if(pieces, [this](const Piece& p) { return !p.rect || p.age >= lifetime; });
}

// Disabling may come from the scene being torn down, where destroying is not allowed; the pieces
// are only hidden here and removed by the next Burst.
void UiConfetti::OnEnable() {
  if (burstOnEnable) Burst();
}

void UiConfetti::OnDisable() {
  for (Piece& p : pieces) {
    if (UiRect* rect = p.rect) rect->Object().SetActive(false);
  }
  pieces.clear();
}

// Emptying the list is not enough, because pieces hidden by OnDisable are no longer in it. Any
// direct child named kPieceName is destroyed, so other children must not use that name.
void UiConfetti::Clear() {
  pieces.clear();
  Transform& self = GetTransform();
  for (int i = 0; i < self.ChildCount(); ++i) {
    SceneObject& child = self.Child(i)->Object();
    if (child.Name() == kPieceName) GetWorld().Destroy(&child);
  }
}

}  // namespace jig
