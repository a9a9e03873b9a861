// RenderRegistry: the world's lists of enabled cameras, sprite masks and renderers of active objects,
// kept in creation order (InstanceId). Components add themselves in OnEnable and leave in OnDisable;
// the draw-list builder, Camera::Main and the mask rule read the lists instead of walking the tree.
//   if (auto* registry = world.FindService<RenderRegistry>()) for (Camera* c : registry->Cameras()) ...
#pragma once
#include <span>
#include <vector>

#include "engine/core/world_service.h"

namespace jig {

class Camera;
class Renderer;
class SpriteMask;

class RenderRegistry final : public WorldService {
 public:
  explicit RenderRegistry(World& world) : WorldService(world) {}

  void Add(Renderer& renderer);
  void Remove(Renderer& renderer);
  void Add(SpriteMask& mask);
  void Remove(SpriteMask& mask);
  void Add(Camera& camera);
  void Remove(Camera& camera);

  std::span<Renderer* const> Renderers() const { return renderers; }
  std::span<SpriteMask* const> Masks() const { return masks; }
  std::span<Camera* const> Cameras() const { return cameras; }

 private:
  std::vector<Renderer*> renderers;
  std::vector<SpriteMask*> masks;
  std::vector<Camera*> cameras;
};

}  // namespace jig
