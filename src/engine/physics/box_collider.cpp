/*
 * Casts a ray against the 3D box colliders of a world. Raycast gathers the eligible boxes anew on
 * each call, lets RayCastNearest choose among them and turns the winning index back into a
 * collider.
 */
#include "engine/physics/box_collider.h"

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace jig {

void BoxCollider::Describe(Inspector& in) {
  in.Field("center", center);
  in.Field("size", size);
}

std::optional<RaycastHit> Raycast(World& world, const Ray3& ray, float maxDistance, uint32_t layerMask) {
  std::vector<BoxCandidate> boxes;
  // Runs parallel to boxes: both get an entry together, so the index of a hit names its collider.
  std::vector<BoxCollider*> owners;
  for (Component* c : world.AllComponents()) {
    auto* box = dynamic_cast<BoxCollider*>(c);
    if (!box || !box->IsActiveAndEnabled()) continue;
    const int layer = box->Object().Layer();
    // Layer 5 needs bit 5 of the mask. A layer outside 0 to 31 has no bit and is not filtered out;
    // the range test also keeps the shift defined.
    if (layer >= 0 && layer < 32 && !(layerMask & (1u << layer))) continue;
    boxes.push_back({box->GetTransform().LocalToWorld(), box->center, box->size});
    owners.push_back(box);
  }
  auto hit = RayCastNearest(ray, boxes, maxDistance);
  if (!hit) return std::nullopt;
  return RaycastHit{owners[hit->index], hit->distance, hit->point};
}

}  // namespace jig
