// BoxCollider: a 3D box (centre and size in the object's local units) that ray casts can hit.
// The classic jigsaw's pieces carry one each; while enabled on an active object it is registered
// with Physics3D, whose ray cast picks the nearest.
//   if (auto hit = Raycast(world, camera->ScreenPointToRay(pointer))) hit->collider->Object() ...
#pragma once
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_3d.h"

namespace jig {

class World;

class BoxCollider final : public Component {
  JIG_COMPONENT(BoxCollider)
 public:
  Vec3 center;
  Vec3 size{1, 1, 1};
  void Describe(Inspector& in) override;
  void OnEnable() override;
  void OnDisable() override;
};

// Physics3D::Of(world).Raycast: the nearest enabled box collider of an active object that the ray
// enters, within maxDistance; layerMask selects object layers (bit per layer; all by default).
std::optional<RaycastHit> Raycast(World& world, const Ray& ray,
                                  float maxDistance = std::numeric_limits<float>::infinity(),
                                  uint32_t layerMask = 0xFFFFFFFFu);

}  // namespace jig
