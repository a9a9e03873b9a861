// World: the running game. It owns the scene objects of the current scene and of the objects kept
// across scene loads, the frame clock, the random source, the components' routines and delayed calls,
// and the engine services (input, physics, tweens, audio, ...). One Step() is one frame; scene loads and
// destruction happen at the end of the frame. Tests create a World of their own and step it.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world_service.h"

namespace jig {

class RoutineScheduler;
class DelayedCalls;

struct WorldOptions {
  std::optional<uint64_t> seed{};  // none: seeded from the system
  Vec2i screenSize{1080, 1920};    // pixels of the surface drawn to
};

class World {
 public:
  using SceneBuilder = std::function<void(World&)>;

  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- objects ---
  // A new object under `parent` (null: a root of the current scene) with identity local values.
  SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Copies `original` with all its descendants and components. References inside the copied
  // hierarchy are re-pointed to the copies. keepWorld: the copy keeps the original's world
  // placement; otherwise it takes the original's local values under `parent`.
  SceneObject* Clone(SceneObject& original, Transform* parent = nullptr, bool keepWorld = false);
  SceneObject* Clone(SceneObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
  // Takes effect at the end of the frame (immediately when called outside a frame's update).
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  void DontDestroyOnLoad(SceneObject* object);

  // First active object whose path from a root matches ("Canvas/TopPanel"); a single name
  // matches any object with that name.
  SceneObject* Find(std::string_view path) const;
  // The same, active or not (the driver's paths reach hidden panels too).
  SceneObject* FindIncludingInactive(std::string_view path) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (SceneObject* root : Roots()) {
      if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (SceneObject* root : Roots()) {
      for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
  }
  // Scene roots in order, then the roots kept across scene loads.
  std::vector<SceneObject*> Roots() const;
  size_t ObjectCount() const { return objects.size(); }

  // --- scenes ---
  void RegisterScene(int index, SceneBuilder builder);
  bool HasScene(int index) const { return sceneBuilders.count(index) > 0; }
  // Loads at the end of the current frame (or at the end of the next one when called outside).
  void LoadScene(int index);
  // Loads right away; for start-up and tests, never from inside a frame.
  void LoadSceneNow(int index);
  int ActiveScene() const { return activeScene; }
  int PendingScene() const { return pendingScene; }

  // --- frame ---
  void Step(float deltaSeconds);
  bool InFrame() const { return inFrame; }
  Time& GetTime() { return time; }
  const Time& GetTime() const { return time; }
  Random& GetRandom() { return random; }
  Vec2i ScreenSize() const { return screenSize; }
  void SetScreenSize(Vec2i size) { screenSize = size; }

  RoutineScheduler& Routines() { return *routines; }
  DelayedCalls& Calls() { return *calls; }

  template <typename T>
  T& Service() {
    auto it = services.find(std::type_index(typeid(T)));
    if (it != services.end()) return static_cast<T&>(*it->second);
    auto service = std::make_unique<T>(*this);
    T& ref = *service;
    AddService(std::type_index(typeid(T)), std::move(service));
    return ref;
  }
  template <typename T>
  T* FindService() const {
    auto it = services.find(std::type_index(typeid(T)));
    return it == services.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // Every live component in creation order (the update order).
  const std::vector<Component*>& AllComponents() const { return allComponents; }

 private:
  friend class SceneObject;
  friend class Transform;
  friend class Component;

  void AddService(std::type_index type, std::unique_ptr<WorldService> service);
  void RegisterComponent(Component* component) { allComponents.push_back(component); }
  void AwakeComponent(Component& c);
  void RunPendingStarts();
  void RunDestroyHooks(Component& c);
  void ProcessDestroys();
  void DestroyNow(SceneObject& object);
  void DoLoadScene(int index);
  std::vector<SceneObject*>& RootListOf(const SceneObject& object);
  void RemoveRoot(SceneObject& object);
  SceneObject* FindImpl(std::string_view path, bool includeInactive) const;
  SceneObject* CloneRecursive(SceneObject& original, Transform* parent, std::map<Handleable*, Handleable*>& mapping,
                              std::vector<SceneObject*>& created);

  Time time;
  Random random;
  Vec2i screenSize;
  bool inFrame = false;
  bool constructing = false;
  int wakeDepth = 0;      // OnCreate/OnEnable hooks running right now  // Clone builds the copy before anyone is woken
  bool sweeping = false;  // ProcessDestroys is running its hooks
  float fixedAccumulator = 0;

  std::vector<std::unique_ptr<SceneObject>> objects;
  std::vector<SceneObject*> sceneRoots;
  std::vector<SceneObject*> persistentRoots;
  std::vector<Component*> allComponents;
  std::vector<Handleable*> destroyQueue;

  std::map<int, SceneBuilder> sceneBuilders;
  int activeScene = -1;
  int pendingScene = -1;

  std::unique_ptr<RoutineScheduler> routines;
  std::unique_ptr<DelayedCalls> calls;
  std::map<std::type_index, std::unique_ptr<WorldService>> services;
  std::vector<WorldService*> orderedServices;
};

}  // namespace jig
