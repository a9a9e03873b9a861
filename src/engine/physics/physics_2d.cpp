/*
 * Mirrors registered 2D colliders as bodies in the physics world, one per collider under its
 * instance id. A fixed step pushes object changes into the bodies, runs the solver, copies the
 * positions of awake dynamic bodies back and then sends the messages. Tracked holds the values
 * last passed on, so a sync sends just the differences. Point queries sync first too, and so see
 * objects moved since the last step. Message handlers may remove colliders, which is why ids are
 * looked up again between messages.
 */
#include "engine/physics/physics_2d.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/collider_2d.h"

namespace jig {
namespace {

// Gives radians from -pi to pi. A quarter turn about z has w and z near 0.707, so this becomes
// atan2(1, 0), or pi/2.
float AngleZ(const Quat& q) {
  // Rotation about z only matters in 2D.
  return std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
}

// Layers wrap at 16 to fit the 16-bit mask: layer 17 shares bit 1 with layer 1.
uint16_t CategoryOf(int layer) { return static_cast<uint16_t>(1u << (layer & 15)); }

}  // namespace

Physics2D::Physics2D(World& w) : WorldService(w) { layerMasks.fill(0xFFFF); }

void Physics2D::SetLayerCollision(int a, int b, bool collide) {
  // Both layers' masks are changed below, so the table stays symmetric and LayersCollide gives the
  // same answer either way round.
  a &= 15;
  b &= 15;
  if (collide) {
    layerMasks[a] |= CategoryOf(b);
    layerMasks[b] |= CategoryOf(a);
  } else {
    layerMasks[a] &= static_cast<uint16_t>(~CategoryOf(b));
    layerMasks[b] &= static_cast<uint16_t>(~CategoryOf(a));
  }
  // Sync sends a filter only when the layer differs from the recorded one, so without this the new
  // masks wouldn't reach existing bodies.
  for (auto& [id, t] : colliders) t.layer = -1;  // refilter at the next sync
}

bool Physics2D::LayersCollide(int a, int b) const { return (layerMasks[a & 15] & CategoryOf(b)) != 0; }

void Physics2D::Register(Collider2D& c) {
  const uint64_t id = c.InstanceId();
  if (colliders.count(id)) return;
  Tracked t;
  t.collider = &c;
  t.slot = c.Slot();
  colliders.emplace(id, t);
  BodyDef def;
  physics.CreateBody(id, def);
  // A collider enabled again may still match its applied signature, yet its new body has no
  // shapes.
  c.MarkShapesDirty();
  // The fresh record is unplaced, so this passes on type, gravity, filter, shapes and transform at
  // once instead of waiting for the next step.
  Sync(colliders.at(id));
}

void Physics2D::Unregister(Collider2D& c) {
  const uint64_t id = c.InstanceId();
  if (colliders.erase(id) == 0) return;
  physics.DestroyBody(id);
  // Overlaps with it end; the exit messages go out with the next step's report.
}

void Physics2D::RefreshBodyOf(SceneObject& object) {
  for (auto& [id, t] : colliders) {
    // Clearing placed makes the next sync look up the Rigidbody2D again and resend type, gravity
    // and transform.
    if (*t.slot && &t.collider->Object() == &object) t.placed = false;
  }
}

// Null once the collider is unregistered or its slot is empty, which is how callers notice that a
// handler took it away.
Collider2D* Physics2D::Lookup(uint64_t id) const {
  auto it = colliders.find(id);
  if (it == colliders.end() || !*it->second.slot) return nullptr;
  return it->second.collider;
}

void Physics2D::Sync(Tracked& t) {
  Collider2D& c = *t.collider;
  const uint64_t id = c.InstanceId();
  SceneObject& object = c.Object();
  if (!t.placed) t.body = object.GetComponent<Rigidbody2D>();
  Rigidbody2D* body = t.body.Get();
  // A disabled Rigidbody2D counts as none: the body turns static with a gravity scale of 1.
  const bool hasBody = body && body->IsActiveAndEnabled();
  const BodyType type = hasBody ? body->bodyType : BodyType::Static;
  const float gravity = hasBody ? body->gravityScale : 1.0f;
  if (!t.placed || type != t.type) physics.SetBodyType(id, type);
  if (!t.placed || gravity != t.gravityScale) physics.SetGravityScale(id, gravity);
  t.type = type;
  t.gravityScale = gravity;
  if (object.Layer() != t.layer) {
    t.layer = object.Layer();
    physics.SetFilter(id, CategoryOf(t.layer), layerMasks[t.layer & 15]);
  }
  if (c.ShapesDirty()) {
    physics.SetShapes(id, c.Shapes());
    c.ClearShapesDirty();
  }
  const Transform& tr = object.GetTransform();
  const Vec3 p = tr.Position();
  const float angle = AngleZ(tr.Rotation());
  const Vec3 s = tr.LossyScale();
  const Vec2 pos{p.x, p.y}, scale{s.x, s.y};
  if (!t.placed || pos != t.position || angle != t.angle || scale != t.scale) {
    physics.SetTransform(id, pos, angle, scale);
    t.position = pos;
    t.angle = angle;
    t.scale = scale;
  }
  t.placed = true;
}

void Physics2D::SyncTransforms() {
  for (auto& [id, t] : colliders) {
    if (*t.slot) Sync(t);
  }
}

void Physics2D::FixedUpdate(float dt) {
  SyncTransforms();
  physics.Step(dt);
  // Dynamic bodies moved by the solver move their objects.
  for (auto& [id, t] : colliders) {
    if (!*t.slot || t.type != BodyType::Dynamic) continue;
    auto state = physics.GetBodyState(id);
    if (!state || !state->awake) continue;
    if (state->position != t.position) {
      Transform& tr = t.collider->Object().GetTransform();
      const Vec3 p = tr.Position();
      // The solver has no depth, so the object keeps its own z.
      tr.SetPosition({state->position.x, state->position.y, p.z});
      // Recorded as already sent, so the next sync doesn't push the solver's own move back as long
      // as the object reads back this position.
      t.position = state->position;
    }
  }
  // Sent after the loop, because a handler that enables or disables a collider changes the map
  // walked there.
  DispatchMessages();
}

void Physics2D::DispatchMessages() {
  auto send = [](Collider2D* to, Collider2D* other, auto hook) {
    // Components may destroy things while handling: walk a copy of the list.
    std::vector<Component*> targets;
    for (const auto& comp : to->Object().Components()) targets.push_back(comp.get());
    for (Component* comp : targets) {
      if (comp->IsActiveAndEnabled()) (comp->*hook)(*other);
    }
  };
  // The set merges repeated reports of a pair, so colliders touching through several shapes still
  // count as one overlap.
  std::set<std::pair<uint64_t, uint64_t>> now;
  for (const OverlapPair& pair : physics.Overlaps()) now.insert({pair.sensorOwner, pair.otherOwner});
  // Triggers 3 and 7 appear as (3, 7) and (7, 3), and the second is skipped. A lone (7, 3), where
  // just one side is a trigger, is kept.
  for (const auto& [a, b] : now) {
    // Two triggers overlapping are reported both ways round: message them once.
    if (a > b && now.count({b, a})) continue;
    Collider2D* ca = Lookup(a);
    Collider2D* cb = Lookup(b);
    if (!ca || !cb) continue;
    const bool began = !lastOverlaps.count({a, b});
    if (began) {
      send(ca, cb, &Component::OnTriggerEnter2D);
      if (Lookup(a) && Lookup(b)) send(cb, ca, &Component::OnTriggerEnter2D);
    }
    // Stay follows Enter within the same step. The lookups are repeated because the handlers just
    // run may have removed either side.
    if (Lookup(a) && Lookup(b)) send(ca, cb, &Component::OnTriggerStay2D);
    if (Lookup(a) && Lookup(b)) send(cb, ca, &Component::OnTriggerStay2D);
  }
  for (const auto& [a, b] : lastOverlaps) {
    if (now.count({a, b})) continue;
    if (a > b && lastOverlaps.count({b, a})) continue;
    Collider2D* ca = Lookup(a);
    Collider2D* cb = Lookup(b);
    if (ca && cb) {
      send(ca, cb, &Component::OnTriggerExit2D);
      if (Lookup(a) && Lookup(b)) send(cb, ca, &Component::OnTriggerExit2D);
    }
  }
  // Replaced only after both loops, which need the previous step's pairs to tell a new overlap
  // from a lasting or ended one.
  lastOverlaps = std::move(now);
  // Solid contacts arrive already sorted into begun and ended, so no comparison with the last step
  // is needed.
  for (const ContactPair& pair : physics.BeganContacts()) {
    Collider2D* ca = Lookup(pair.ownerA);
    Collider2D* cb = Lookup(pair.ownerB);
    if (!ca || !cb) continue;
    send(ca, cb, &Component::OnCollisionEnter2D);
    if (Lookup(pair.ownerA) && Lookup(pair.ownerB)) send(cb, ca, &Component::OnCollisionEnter2D);
  }
  for (const ContactPair& pair : physics.EndedContacts()) {
    Collider2D* ca = Lookup(pair.ownerA);
    Collider2D* cb = Lookup(pair.ownerB);
    if (!ca || !cb) continue;
    send(ca, cb, &Component::OnCollisionExit2D);
    if (Lookup(pair.ownerA) && Lookup(pair.ownerB)) send(cb, ca, &Component::OnCollisionExit2D);
  }
}

Collider2D* Physics2D::OverlapPoint(Vec2 worldPoint, bool includeTriggers) {
  SyncTransforms();
  PointQuery q;
  q.includeTriggers = includeTriggers;
  auto id = physics.OverlapPoint(worldPoint, q);
  return id ? Lookup(*id) : nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 worldPoint, bool includeTriggers) {
  SyncTransforms();
  PointQuery q;
  q.includeTriggers = includeTriggers;
  std::vector<Collider2D*> out;
  for (uint64_t id : physics.OverlapPointAll(worldPoint, q)) {
    // Ids without a live collider are dropped, so the result holds no null pointers.
    if (Collider2D* c = Lookup(id)) out.push_back(c);
  }
  return out;
}

}  // namespace jig
