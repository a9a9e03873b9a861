/*
 * Keeps the box registered with the world's Physics3D while it is enabled, and forwards ray casts
 * to that service.
 */
#include "engine/physics/box_collider.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace jig {

void BoxCollider::Describe(Inspector& in) {
  in.Field("center", center);
  in.Field("size", size);
}

void BoxCollider::OnEnable() { GetWorld().Service<Physics3D>().Add(*this); }

void BoxCollider::OnDisable() {
  // With no Physics3D found there is nothing to be removed from.
  if (auto* physics = GetWorld().FindService<Physics3D>()) physics->Remove(*this);
}

std::optional<RaycastHit> Raycast(World& world, const Ray& ray, float maxDistance, uint32_t layerMask) {
  return Physics3D::Of(world).Raycast(ray, maxDistance, layerMask);
}

}  // namespace jig
