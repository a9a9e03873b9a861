// 3D ray casts against box colliders, for picking scene objects with a pointer ray.
// Boxes are oriented: a local centre and size under a box-to-world matrix (position, rotation and
// scale of the object). Distances are world units along the normalised ray direction.
// A ray that starts inside a box does not hit that box, as picking from inside makes no sense.
#pragma once
#include <cstddef>
#include <limits>
#include <optional>
#include <span>

#include "engine/core/math.h"

namespace jig {

// Distance to the box surface where the ray enters it; none when it misses, points away, starts
// inside, enters beyond maxDistance, or the matrix flattens the box (a zero scale).
std::optional<float> RayIntersectsBox(const Ray& ray, const Mat4& boxToWorld, Vec3 center, Vec3 size,
                                      float maxDistance = std::numeric_limits<float>::infinity());

struct BoxCandidate {
  Mat4 boxToWorld;
  Vec3 center;
  Vec3 size{1, 1, 1};
};

struct RayHit3 {
  size_t index = 0;  // into the candidates
  float distance = 0;
  Vec3 point;  // world point where the ray enters the box
};

// The nearest box the ray hits; on equal distances the earlier candidate wins.
std::optional<RayHit3> RayCastNearest(const Ray& ray, std::span<const BoxCandidate> boxes,
                                      float maxDistance = std::numeric_limits<float>::infinity());

}  // namespace jig
