// Component: one behaviour attached to a scene object. The world calls its hooks in this order:
// OnCreate (when its object is first active), OnEnable, OnStart (once, before its first OnUpdate),
// OnUpdate / OnLateUpdate every frame while enabled and active, OnDisable, OnDestroy (end of frame).
// Every component class starts with JIG_COMPONENT(ClassName) and lists its fields in Describe().
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/inspector.h"

namespace jig {

class SceneObject;
class Transform;
class World;
class Collider2D;
class Routine;
class RoutineHandle;

class Component : public Handleable {
 public:
  Component() = default;
  ~Component() override = default;

  SceneObject& Object() const { return *object; }
  Transform& GetTransform() const;
  World& GetWorld() const;
  SceneObject* HandleObject() override { return object; }

  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  // Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  // Destroy was asked for this component or its object; it goes at the end of the frame.
  bool IsDestroyPending() const;

  virtual const char* TypeName() const = 0;
  virtual void Describe(Inspector&) {}
  // A copy for Clone(); null when the component cannot be copied.
  virtual std::unique_ptr<Component> CloneComponent() const = 0;

  // Lifecycle hooks.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnDestroy() {}

  // 2D physics messages, delivered to every component of both objects involved.
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerStay2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}
  virtual void OnCollisionEnter2D(Collider2D&) {}
  virtual void OnCollisionExit2D(Collider2D&) {}

  // Frame routines owned by this component; they stop when it is destroyed or its object is
  // deactivated. The routine's first step runs before StartRoutine returns.
  RoutineHandle StartRoutine(Routine routine);
  void StopAllRoutines();

  // Delayed calls of a method by name. Methods are registered (usually in OnCreate) with RegisterCall.
  void RegisterCall(std::string name, std::function<void()> method);
  void CallLater(std::string_view name, float seconds);
  bool IsCallPending(std::string_view name) const;
  bool IsCallPending() const;
  void CancelCall(std::string_view name);
  void CancelCalls();
  // Runs a registered method now; false (and an error line) when the name is unknown.
  bool CallByName(std::string_view name);

 protected:
  // Copies keep the settings (enabled flag) but none of the run-time links.
  Component(const Component& other) : Handleable(other), enabled(other.enabled) {}

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* object = nullptr;
  bool enabled = true;
  bool created = false;        // OnCreate has run
  bool started = false;        // OnStart has run
  bool enabledCalled = false;  // OnEnable ran without a matching OnDisable
  bool destroyPending = false;
  bool destroyed = false;  // OnDisable/OnDestroy have run
  std::map<std::string, std::function<void()>, std::less<>> callTable;
};

}  // namespace jig

#define JIG_COMPONENT(Type)                               \
 public:                                                  \
  static constexpr const char* kTypeName = #Type;         \
  const char* TypeName() const override { return #Type; } \
  std::unique_ptr<::jig::Component> CloneComponent() const override { return std::make_unique<Type>(*this); }

// For components that hold something that cannot be copied (a live request, a device).
#define JIG_COMPONENT_NO_CLONE(Type)                      \
 public:                                                  \
  static constexpr const char* kTypeName = #Type;         \
  const char* TypeName() const override { return #Type; } \
  std::unique_ptr<::jig::Component> CloneComponent() const override { return nullptr; }
