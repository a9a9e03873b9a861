#include "engine/physics/raycast_3d.h"

#include <algorithm>
#include <cmath>

namespace jig {

namespace {

double Det3(const Mat4& m) {
  const double a = m(0, 0), b = m(0, 1), c = m(0, 2);
  const double d = m(1, 0), e = m(1, 1), f = m(1, 2);
  const double g = m(2, 0), h = m(2, 1), i = m(2, 2);
  return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

}  // namespace

std::optional<float> RayIntersectsBox(const Ray& ray, const Mat4& boxToWorld, Vec3 center, Vec3 size,
                                      float maxDistance) {
  const float length = ray.direction.Length();
  if (!(length > 0) || !std::isfinite(length)) return std::nullopt;
  // Mat4::Inverse hands back the identity for a singular matrix, which would turn a flattened box
  // into a unit one; refuse those first.
  if (std::fabs(Det3(boxToWorld)) < 1e-18) return std::nullopt;
  const Mat4 toLocal = boxToWorld.Inverse();
  const Vec3 dirWorld = ray.direction / length;
  // The map is affine, so a point at parameter t along the local ray is the world point at
  // distance t along the normalised world ray: t is already in world units.
  const Vec3 o = toLocal.TransformPoint(ray.origin);
  const Vec3 d = toLocal.TransformVector(dirWorld);
  const float oc[3] = {o.x, o.y, o.z}, dc[3] = {d.x, d.y, d.z};
  const float lo[3] = {center.x - std::fabs(size.x) * 0.5f, center.y - std::fabs(size.y) * 0.5f,
                       center.z - std::fabs(size.z) * 0.5f};
  const float hi[3] = {center.x + std::fabs(size.x) * 0.5f, center.y + std::fabs(size.y) * 0.5f,
                       center.z + std::fabs(size.z) * 0.5f};
  float tEnter = -std::numeric_limits<float>::infinity();
  float tExit = std::numeric_limits<float>::infinity();
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(dc[k]) < 1e-12f) {
      if (oc[k] < lo[k] || oc[k] > hi[k]) return std::nullopt;  // parallel to this slab and outside it
      continue;
    }
    float t1 = (lo[k] - oc[k]) / dc[k], t2 = (hi[k] - oc[k]) / dc[k];
    if (t1 > t2) std::swap(t1, t2);
    tEnter = std::max(tEnter, t1);
    tExit = std::min(tExit, t2);
    if (tEnter > tExit) return std::nullopt;
  }
  if (tEnter < 0 || tEnter > maxDistance) return std::nullopt;
  return tEnter;
}

std::optional<RayHit3> RayCastNearest(const Ray& ray, std::span<const BoxCandidate> boxes, float maxDistance) {
  std::optional<RayHit3> best;
  for (size_t i = 0; i < boxes.size(); ++i) {
    const auto t = RayIntersectsBox(ray, boxes[i].boxToWorld, boxes[i].center, boxes[i].size, maxDistance);
    if (t && (!best || *t < best->distance)) best = RayHit3{i, *t, {}};
  }
  if (best) best->point = ray.origin + ray.direction.Normalized() * best->distance;
  return best;
}

}  // namespace jig
