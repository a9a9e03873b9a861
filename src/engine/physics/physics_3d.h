// Physics3D: the world's 3D query service. Enabled box colliders of active objects register
// themselves here (OnEnable/OnDisable), kept in creation order, so a pointer ray tests a flat list of
// world bounds first and the exact oriented box only where those are crossed.
//   if (auto hit = Physics3D::Of(world).Raycast(camera->ScreenPointToRay(p))) hit->collider->Object()
#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/core/world_service.h"

namespace jig {

class BoxCollider;

struct RaycastHit {
  BoxCollider* collider = nullptr;
  float distance = 0;  // world units from the ray's origin
  Vec3 point;          // where the ray enters the box
};

class Physics3D final : public WorldService {
 public:
  explicit Physics3D(World& world) : WorldService(world) {}
  static Physics3D& Of(World& world) { return world.Service<Physics3D>(); }

  void Add(BoxCollider& collider);
  void Remove(BoxCollider& collider);
  std::span<BoxCollider* const> Colliders() const { return colliders; }

  // The nearest registered box the ray enters within maxDistance, on objects whose layer is in
  // layerMask (one bit per layer); on equal distances the older collider wins.
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                    uint32_t layerMask = 0xFFFFFFFFu) const;

 private:
  std::vector<BoxCollider*> colliders;
};

}  // namespace jig
