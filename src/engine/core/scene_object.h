// SceneObject: a named thing in a scene with a tag, a layer, an active flag, a Transform and an
// ordered list of components. Objects are created, copied and destroyed through the World; a
// destroyed object disappears at the end of the frame, and every Ref to it then reads as null.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace jig {

class World;

class SceneObject final : public Handleable {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  SceneObject* HandleObject() override { return this; }
  World& GetWorld() const { return *world; }
  Transform& GetTransform() { return transform; }
  const Transform& GetTransform() const { return transform; }

  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  const std::string& Tag() const { return tag; }
  void SetTag(std::string value) { tag = std::move(value); }
  bool CompareTag(std::string_view value) const { return tag == value; }
  int Layer() const { return layer; }
  void SetLayer(int value) { layer = value; }

  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  void SetActive(bool value);
  // Destroy was asked for; the object goes at the end of the frame.
  bool IsDestroyPending() const { return destroyPending; }
  // "/"-separated names from the root, e.g. "Canvas/TopPanel/HintButton".
  std::string Path() const;

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending) out.push_back(t);
    }
    return out;
  }
  // Depth first, this object first; inactive objects are skipped unless asked for.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform.Children()) {
      if (T* t = child->Object().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform; t; t = t->Parent()) {
      if (T* c = t->Object().GetComponent<T>()) return c;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  void Attach(std::unique_ptr<Component> component);
  void RefreshActiveInHierarchy(bool parentActive);
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform.Children()) child->Object().CollectInChildren<T>(out, includeInactive);
  }

  World* world;
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool activeSelf = true;
  bool activeInHierarchy = true;
  bool destroyPending = false;
  bool destroyed = false;   // its destruction has run; freed by the end-of-frame sweep
  bool persistent = false;  // outlives scene loads
  Transform transform;
  std::vector<std::unique_ptr<Component>> components;
};

}  // namespace jig
