// Physics2D: the World service that runs the 2D physics at the fixed step (0.02 s, as often as
// the frame's time asks) and keeps the colliders' bodies in step with their objects. After each
// step it sends OnTriggerEnter2D/Stay2D/Exit2D for every overlapping pair involving a trigger and
// OnCollisionEnter2D/Exit2D for solid contacts, to the components of both objects.
// Layers: an object's layer is its collision category; SetLayerCollision turns pairs of layers off.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "engine/core/world_service.h"
#include "engine/physics/physics_world_2d.h"

namespace jig {

class Collider2D;
class Rigidbody2D;

class Physics2D final : public WorldService {
 public:
  explicit Physics2D(World& world);
  static Physics2D& Of(World& world) { return world.Service<Physics2D>(); }

  int Order() const override { return 0; }
  void FixedUpdate(float dt) override;

  // The collider at a world point ("a ray of zero length"): the one created last when several are;
  // triggers count unless told otherwise.
  Collider2D* OverlapPoint(Vec2 worldPoint, bool includeTriggers = true);
  std::vector<Collider2D*> OverlapPointAll(Vec2 worldPoint, bool includeTriggers = true);
  // Layers 0..15 meet each other unless turned off here.
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool LayersCollide(int layerA, int layerB) const;
  // Brings bodies in line with their objects now (normally done at the start of every step).
  void SyncTransforms();
  PhysicsWorld2D& Engine() { return physics; }
  size_t ColliderCount() const { return colliders.size(); }

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  struct Tracked {
    Collider2D* collider = nullptr;
    std::shared_ptr<Handleable*> slot;
    Vec2 position{};
    float angle = 0;
    Vec2 scale{0, 0};
    int layer = -1;
    BodyType type = BodyType::Static;
    float gravityScale = 1;
    bool placed = false;
    // The object's body settings, looked up again whenever the body is refreshed (a Rigidbody2D
    // enabled or disabled), not on every sync.
    Ref<Rigidbody2D> body;
  };
  void Register(Collider2D& collider);
  void Unregister(Collider2D& collider);
  void RefreshBodyOf(SceneObject& object);
  Collider2D* Lookup(uint64_t id) const;
  void Sync(Tracked& t);
  void DispatchMessages();

  PhysicsWorld2D physics;
  std::map<uint64_t, Tracked> colliders;  // by the collider's instance id
  std::array<uint16_t, 16> layerMasks;
  std::set<std::pair<uint64_t, uint64_t>> lastOverlaps;  // (trigger-side id, other id)
};

}  // namespace jig
