// WorldService: an engine module that lives inside a World and joins its frame (input, physics,
// requests, tweens, audio). Services are created on first use with World::Service<T>() and run in
// the order of their Order() value: EarlyUpdate before components start and update, FixedUpdate in
// each physics step, AfterUpdate once routines and delayed calls have run (before the components'
// OnLateUpdate), LateUpdate after components, EndOfFrame after destruction.
#pragma once

namespace jig {

class World;
class SceneObject;

class WorldService {
 public:
  explicit WorldService(World& world) : world(world) {}
  virtual ~WorldService() = default;
  WorldService(const WorldService&) = delete;
  WorldService& operator=(const WorldService&) = delete;

  virtual int Order() const { return 0; }
  virtual void EarlyUpdate() {}
  virtual void FixedUpdate(float /*dt*/) {}
  virtual void AfterUpdate() {}
  virtual void LateUpdate() {}
  virtual void EndOfFrame() {}
  // Before the objects of a scene are destroyed for a scene load.
  virtual void OnSceneUnload() {}

 protected:
  World& world;
};

}  // namespace jig
