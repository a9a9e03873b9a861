/*
 * Keeps box colliders in a flat list sorted by instance id and casts rays against it. Add and
 * Remove find their slot by binary search, which depends on that order. Raycast filters by layer,
 * rejects by world bounds, runs the oriented test on what remains and keeps the nearest hit. The
 * list holds plain pointers, so a collider must be removed before it is destroyed.
 */
#include "engine/physics/physics_3d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/raycast_3d.h"

namespace jig {
namespace {

bool Before(const BoxCollider* a, uint64_t id) { return a->InstanceId() < id; }

// Slab test against a world axis-aligned box: a cheap reject before the oriented test.
bool RayMayHit(const Ray& ray, Vec3 lo, Vec3 hi, float maxDistance) {
  const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
  const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
  const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
  // Starting at 0 rejects boxes wholly behind the origin and still accepts an origin inside one.
  float tEnter = 0, tExit = maxDistance;
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(d[k]) < 1e-12f) {
      if (o[k] < l[k] || o[k] > h[k]) return false;
      continue;
    }
    float t1 = (l[k] - o[k]) / d[k], t2 = (h[k] - o[k]) / d[k];
    // With origin 0, direction -1 and a slab from -3 to -2, t1 is 3 and t2 is 2, so they swap.
    if (t1 > t2) std::swap(t1, t2);
    tEnter = std::max(tEnter, t1);
    tExit = std::min(tExit, t2);
    if (tEnter > tExit) return false;
  }
  return true;
}

}  // namespace

void Physics3D::Add(BoxCollider& c) {
  auto it = std::lower_bound(colliders.begin(), colliders.end(), c.InstanceId(), Before);
  if (it != colliders.end() && *it == &c) return;
  colliders.insert(it, &c);
}

void Physics3D::Remove(BoxCollider& c) {
  auto it = std::lower_bound(colliders.begin(), colliders.end(), c.InstanceId(), Before);
  if (it != colliders.end() && *it == &c) colliders.erase(it);
}

std::optional<RaycastHit> Physics3D::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask) const {
  const float length = ray.direction.Length();
  // The negated comparison also rejects a NaN length.
  if (!(length > 0) || !std::isfinite(length)) return std::nullopt;
  const Ray unit{ray.origin, ray.direction / length};
  std::optional<RaycastHit> best;
  for (BoxCollider* box : colliders) {
    const int layer = box->Object().Layer();
    // Layers outside 0 to 31 have no mask bit and pass unfiltered; shifting by them would be
    // undefined.
    if (layer >= 0 && layer < 32 && !(layerMask & (1u << layer))) continue;
    const Mat4& m = box->GetTransform().LocalToWorld();
    const Vec3 half = {std::fabs(box->size.x) * 0.5f, std::fabs(box->size.y) * 0.5f, std::fabs(box->size.z) * 0.5f};
    Vec3 lo{}, hi{};
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner = m.TransformPoint(
          box->center + Vec3{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z});
      if (i == 0) lo = hi = corner;
      lo = {std::min(lo.x, corner.x), std::min(lo.y, corner.y), std::min(lo.z, corner.z)};
      hi = {std::max(hi.x, corner.x), std::max(hi.y, corner.y), std::max(hi.z, corner.z)};
    }
    // After a first hit, boxes whose bounds start farther away are skipped.
    const float limit = best ? best->distance : maxDistance;
    if (!RayMayHit(unit, lo, hi, limit)) continue;
    const auto t = RayIntersectsBox(unit, m, box->center, box->size, maxDistance);
    // The strict comparison keeps the earlier list entry on a tie.
    if (t && (!best || *t < best->distance)) best = RaycastHit{box, *t, {}};
  }
  if (best) best->point = unit.origin + unit.direction * best->distance;
  return best;
}

}  // namespace jig
