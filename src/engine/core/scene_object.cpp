/*
 * Keeps an object's effective active state in step with its own flag and its parents', and tells
 * its components when that state changes. SetActive passes the change down the Transform tree;
 * components are woken when it turns on, and disabled with their routines stopped when it turns
 * off.
 */
#include "engine/core/scene_object.h"

#include "engine/core/delayed_calls.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/world.h"

namespace jig {

SceneObject::SceneObject(World& w, std::string n) : world(&w), name(std::move(n)), transform(*this) {}

SceneObject::~SceneObject() = default;

std::string SceneObject::Path() const {
  std::string path = name;
  for (const Transform* p = transform.Parent(); p; p = p->Parent()) path = p->Object().Name() + "/" + path;
  return path;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->object = this;
  components.push_back(std::move(component));
  world->RegisterComponent(c);
  // On an inactive object the component stays asleep until RefreshActiveInHierarchy wakes it.
  if (activeInHierarchy && !world->constructing) world->AwakeComponent(*c);
}

void SceneObject::SetActive(bool value) {
  if (activeSelf == value) return;
  activeSelf = value;
  const Transform* parent = transform.Parent();
  RefreshActiveInHierarchy(parent ? parent->Object().ActiveInHierarchy() : true);
}

void SceneObject::RefreshActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf;
  if (now != activeInHierarchy) {
    activeInHierarchy = now;
    if (!world->constructing) {
      // By index, because a hook may add components and reallocate the list.
      for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (c.destroyPending) continue;
        if (now) {
          world->AwakeComponent(c);
        } else {
          if (c.enabledCalled) {
            // Cleared before the hook, so a nested deactivation cannot call OnDisable twice.
            c.enabledCalled = false;
            c.OnDisable();
          }
          world->Routines().StopOwnedBy(&c);
        }
      }
    }
  }
  // By index: a hook above may create or remove children.
  const auto& children = transform.Children();
  for (size_t i = 0; i < children.size(); ++i) children[i]->Object().RefreshActiveInHierarchy(activeInHierarchy);
}

}  // namespace jig
