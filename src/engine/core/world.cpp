#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/delayed_calls.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"

namespace jig {
namespace {

// Re-points references that target something inside a copied hierarchy to the copy.
class RemapInspector final : public Inspector {
 public:
  explicit RemapInspector(const std::map<Handleable*, Handleable*>& mapping) : mapping(mapping) {}
  using Inspector::Field;
  void Field(std::string_view, RefBase& ref) override {
    auto it = mapping.find(ref.GetBase());
    if (it != mapping.end()) ref.SetBase(it->second);
  }

 private:
  const std::map<Handleable*, Handleable*>& mapping;
};

constexpr int kMaxFixedStepsPerFrame = 8;

}  // namespace

World::World(WorldOptions options)
    : screenSize(options.screenSize),
      routines(std::make_unique<RoutineScheduler>(*this)),
      calls(std::make_unique<DelayedCalls>(*this)) {
  if (options.seed) random.Seed(*options.seed);
}

World::~World() {
  // Give every component its OnDisable/OnDestroy, then drop services after the objects.
  // Queue every root first and sweep once: an OnDestroy may destroy another root, which must
  // not be freed while this loop still holds it.
  inFrame = true;
  for (SceneObject* root : Roots()) Destroy(root);
  inFrame = false;
  ProcessDestroys();
  routines.reset();
  calls.reset();
  objects.clear();
  orderedServices.clear();
  services.clear();
}

void World::AddService(std::type_index type, std::unique_ptr<WorldService> service) {
  WorldService* raw = service.get();
  services.emplace(type, std::move(service));
  orderedServices.push_back(raw);
  std::stable_sort(orderedServices.begin(), orderedServices.end(),
                   [](const WorldService* a, const WorldService* b) { return a->Order() < b->Order(); });
}

SceneObject* World::CreateObject(std::string name, Transform* parent) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject* raw = object.get();
  objects.push_back(std::move(object));
  if (parent) {
    raw->transform.parent = parent;
    parent->children.push_back(&raw->transform);
    raw->activeInHierarchy = parent->Object().ActiveInHierarchy();
  } else {
    sceneRoots.push_back(raw);
  }
  return raw;
}

std::vector<SceneObject*>& World::RootListOf(const SceneObject& object) {
  return object.persistent ? persistentRoots : sceneRoots;
}

void World::RemoveRoot(SceneObject& object) {
  std::erase(sceneRoots, &object);
  std::erase(persistentRoots, &object);
}

std::vector<SceneObject*> World::Roots() const {
  std::vector<SceneObject*> out = sceneRoots;
  out.insert(out.end(), persistentRoots.begin(), persistentRoots.end());
  return out;
}

void World::AwakeComponent(Component& c) {
  if (c.destroyPending) return;
  // A component may destroy itself (or others) while it wakes; outside a frame that would free it
  // under our feet, so destruction waits until the outermost wake-up has returned.
  ++wakeDepth;
  if (!c.created) {
    c.created = true;
    c.OnCreate();
  }
  if (c.enabled && !c.enabledCalled && c.object->ActiveInHierarchy() && !c.destroyPending) {
    c.enabledCalled = true;
    c.OnEnable();
  }
  --wakeDepth;
  if (wakeDepth == 0 && !inFrame && !destroyQueue.empty()) ProcessDestroys();
}

SceneObject* World::CloneRecursive(SceneObject& original, Transform* parent,
                                   std::map<Handleable*, Handleable*>& mapping, std::vector<SceneObject*>& created) {
  SceneObject* copy = CreateObject(original.Name(), parent);
  copy->tag = original.tag;
  copy->layer = original.layer;
  copy->activeSelf = original.activeSelf;
  copy->transform.localPosition = original.transform.localPosition;
  copy->transform.localRotation = original.transform.localRotation;
  copy->transform.localScale = original.transform.localScale;
  copy->transform.dirty = true;
  mapping[&original] = copy;
  created.push_back(copy);
  for (const auto& c : original.components) {
    if (c->destroyPending) continue;
    std::unique_ptr<Component> cc = c->CloneComponent();
    if (!cc) {
      Log::Warning(std::string("Clone: ") + c->TypeName() + " on '" + original.Name() + "' cannot be copied");
      continue;
    }
    mapping[c.get()] = cc.get();
    copy->Attach(std::move(cc));
  }
  for (Transform* child : original.transform.children) {
    if (!child->Object().destroyPending) CloneRecursive(child->Object(), &copy->transform, mapping, created);
  }
  return copy;
}

SceneObject* World::Clone(SceneObject& original, Transform* parent, bool keepWorld) {
  std::map<Handleable*, Handleable*> mapping;
  std::vector<SceneObject*> created;
  const bool wasConstructing = constructing;
  constructing = true;
  // A copy made straight under the original (or under one of its descendants) would be walked
  // as one of the original's children and copied again without end: build it as a root first.
  const bool intoItself = parent && parent->IsChildOf(original.transform);
  SceneObject* copy = CloneRecursive(original, intoItself ? nullptr : parent, mapping, created);
  if (intoItself) copy->transform.SetParent(parent, false);
  if (keepWorld) {
    copy->transform.SetPosition(original.transform.Position());
    copy->transform.SetRotation(original.transform.Rotation());
    const Vec3 ws = original.transform.LossyScale();
    const Vec3 ps = parent ? parent->LossyScale() : Vec3{1, 1, 1};
    copy->transform.SetLocalScale({ps.x ? ws.x / ps.x : 0, ps.y ? ws.y / ps.y : 0, ps.z ? ws.z / ps.z : 0});
  }
  RemapInspector remap(mapping);
  for (SceneObject* o : created) {
    for (const auto& c : o->components) c->Describe(remap);
  }
  // The copy's active flags follow its new place; then everyone wakes, parents first.
  const bool parentActive = parent ? parent->Object().ActiveInHierarchy() : true;
  std::function<void(SceneObject&, bool)> settle = [&](SceneObject& o, bool up) {
    o.activeInHierarchy = up && o.activeSelf;
    for (Transform* ch : o.transform.children) settle(ch->Object(), o.activeInHierarchy);
  };
  settle(*copy, parentActive);
  constructing = wasConstructing;
  if (!constructing) {
    for (SceneObject* o : created) {
      if (!o->activeInHierarchy) continue;
      for (size_t i = 0; i < o->components.size(); ++i) AwakeComponent(*o->components[i]);
    }
  }
  return copy;
}

SceneObject* World::Clone(SceneObject& original, Vec3 position, Quat rotation, Transform* parent) {
  const bool wasConstructing = constructing;
  constructing = true;
  SceneObject* copy = Clone(original, parent, false);
  copy->transform.SetPosition(position);
  copy->transform.SetRotation(rotation);
  constructing = wasConstructing;
  if (!constructing) {
    std::function<void(SceneObject&)> wake = [&](SceneObject& o) {
      if (!o.activeInHierarchy) return;
      for (size_t i = 0; i < o.components.size(); ++i) AwakeComponent(*o.components[i]);
      // By index: an OnCreate may add children.
      for (size_t i = 0; i < o.transform.children.size(); ++i) wake(o.transform.children[i]->Object());
    };
    wake(*copy);
  }
  return copy;
}

void World::Destroy(SceneObject* object) {
  if (!object || object->destroyPending) return;
  std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
    o.destroyPending = true;
    for (Transform* c : o.transform.children) mark(c->Object());
  };
  mark(*object);
  destroyQueue.push_back(object);
  if (!inFrame && wakeDepth == 0) ProcessDestroys();
}

void World::Destroy(Component* component) {
  if (!component || component->destroyPending) return;
  component->destroyPending = true;
  destroyQueue.push_back(component);
  if (!inFrame && wakeDepth == 0) ProcessDestroys();
}

void World::DontDestroyOnLoad(SceneObject* object) {
  if (!object) return;
  while (object->transform.parent) object = &object->transform.parent->Object();
  if (object->persistent) return;
  std::erase(sceneRoots, object);
  object->persistent = true;
  persistentRoots.push_back(object);
}

void World::RunDestroyHooks(Component& c) {
  // A component can be queued on its own and also go with its object in the same frame:
  // its hooks run once.
  if (c.destroyed) return;
  c.destroyed = true;
  c.destroyPending = true;
  if (c.enabledCalled) {
    c.enabledCalled = false;
    c.OnDisable();
  }
  if (c.created) c.OnDestroy();
  routines->StopOwnedBy(&c);
  calls->CancelAll(&c);
}

void World::DestroyNow(SceneObject& object) {
  // Children first, so a parent's OnDestroy still sees a consistent (emptied) hierarchy.
  while (!object.transform.children.empty()) DestroyNow(object.transform.children.back()->Object());
  // By index: an OnDestroy may add a component to its own object.
  for (size_t i = 0; i < object.components.size(); ++i) RunDestroyHooks(*object.components[i]);
  object.transform.DetachFromParentList();
  object.transform.parent = nullptr;
  // The object itself is freed by the sweep in ProcessDestroys.
  object.destroyPending = true;
  object.destroyed = true;
}

void World::ProcessDestroys() {
  // A Destroy from inside an OnDestroy (outside a frame) lands here again: leave it to the
  // running sweep's loop, which frees nothing until every queued hook has run.
  if (sweeping) return;
  sweeping = true;
  bool any = false;
  while (!destroyQueue.empty()) {
    std::vector<Handleable*> queue;
    queue.swap(destroyQueue);
    for (Handleable* h : queue) {
      any = true;
      if (auto* o = dynamic_cast<SceneObject*>(h)) {
        if (!o->destroyed) DestroyNow(*o);
      } else if (auto* c = dynamic_cast<Component*>(h)) {
        RunDestroyHooks(*c);
      }
    }
  }
  sweeping = false;
  if (!any) return;
  // An object marked with its doomed parent but moved out of that hierarchy before the end of
  // the frame was not reached by the destruction: it lives on under its new parent.
  for (auto& o : objects) {
    if (o->destroyPending && !o->destroyed) o->destroyPending = false;
  }
  std::erase_if(allComponents, [](Component* c) { return c->destroyPending || c->object->destroyPending; });
  for (auto& o : objects) {
    if (!o->destroyPending) {
      std::erase_if(o->components, [](const std::unique_ptr<Component>& c) { return c->destroyPending; });
    }
  }
  std::erase_if(objects, [](const std::unique_ptr<SceneObject>& o) { return o->destroyPending; });
}

SceneObject* World::FindImpl(std::string_view path, bool includeInactive) const {
  if (path.empty()) return nullptr;
  auto usable = [&](const SceneObject& o) { return !o.destroyPending && (includeInactive || o.activeInHierarchy); };
  // Depth first through every object whose name matches the next part of the path, so that a
  // hidden template with the same name as a live panel does not hide the live one's children.
  std::function<SceneObject*(SceneObject&, std::string_view)> match = [&](SceneObject& o,
                                                                          std::string_view rest) -> SceneObject* {
    const size_t slash = rest.find('/');
    const std::string_view name = rest.substr(0, slash);
    if (name.empty() || o.destroyPending || o.Name() != name) return nullptr;
    if (!includeInactive && !o.activeInHierarchy) return nullptr;  // nothing below is active either
    if (slash == std::string_view::npos) return usable(o) ? &o : nullptr;
    const std::string_view tail = rest.substr(slash + 1);
    for (Transform* c : o.transform.children) {
      if (SceneObject* hit = match(c->Object(), tail)) return hit;
    }
    return nullptr;
  };
  for (SceneObject* root : Roots()) {
    if (SceneObject* hit = match(*root, path)) return hit;
  }
  if (path.find('/') != std::string_view::npos) return nullptr;
  // A bare name matches any object, depth first in scene order.
  std::function<SceneObject*(SceneObject&)> search = [&](SceneObject& o) -> SceneObject* {
    if (o.destroyPending) return nullptr;
    if (o.Name() == path && usable(o)) return &o;
    for (Transform* c : o.transform.children) {
      if (SceneObject* hit = search(c->Object())) return hit;
    }
    return nullptr;
  };
  for (SceneObject* root : Roots()) {
    if (SceneObject* hit = search(*root)) return hit;
  }
  return nullptr;
}

SceneObject* World::Find(std::string_view path) const { return FindImpl(path, false); }
SceneObject* World::FindIncludingInactive(std::string_view path) const { return FindImpl(path, true); }

SceneObject* World::FindWithTag(std::string_view tag) const {
  auto all = FindObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<SceneObject*> World::FindObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    if (o.destroyPending || !o.activeInHierarchy) return;
    if (o.tag == tag) out.push_back(&o);
    for (Transform* c : o.transform.children) walk(c->Object());
  };
  for (SceneObject* root : Roots()) walk(*root);
  return out;
}

void World::RegisterScene(int index, SceneBuilder builder) { sceneBuilders[index] = std::move(builder); }

void World::LoadScene(int index) {
  if (!HasScene(index)) {
    Log::Error("LoadScene: no scene number " + std::to_string(index));
    return;
  }
  pendingScene = index;
}

void World::LoadSceneNow(int index) {
  if (inFrame) {
    Log::Error("LoadSceneNow cannot run inside a frame; use LoadScene, which loads at the end of the frame");
    LoadScene(index);
    return;
  }
  if (!HasScene(index)) {
    Log::Error("LoadScene: no scene number " + std::to_string(index));
    return;
  }
  DoLoadScene(index);
}

void World::DoLoadScene(int index) {
  pendingScene = -1;
  for (WorldService* s : orderedServices) s->OnSceneUnload();
  std::vector<SceneObject*> old = sceneRoots;
  const bool wasInFrame = inFrame;
  inFrame = true;  // queue, then sweep once
  for (SceneObject* root : old) Destroy(root);
  inFrame = wasInFrame;
  ProcessDestroys();
  activeScene = index;
  sceneBuilders[index](*this);
}

void World::RunPendingStarts() {
  // Components made during this pass (in another's OnStart) start on the next frame, like
  // those made during the update.
  const size_t count = allComponents.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = allComponents[i];
    if (c->started || !c->created || !c->enabled || c->destroyPending || !c->object->activeInHierarchy) continue;
    c->started = true;
    c->OnStart();
  }
}

void World::Step(float dt) {
  inFrame = true;
  time.unscaledDeltaTime = dt;
  time.deltaTime = dt * time.timeScale;
  time.unscaledTime += dt;
  time.timeAsDouble += time.deltaTime;
  time.time = static_cast<float>(time.timeAsDouble);

  // Each phase walks a snapshot: a service created during a phase (AddService re-sorts the list)
  // joins from the next phase on instead of shifting the others so that one of them runs twice.
  std::vector<WorldService*> phase = orderedServices;
  for (WorldService* s : phase) s->EarlyUpdate();
  RunPendingStarts();

  fixedAccumulator += time.deltaTime;
  int steps = 0;
  while (fixedAccumulator + 1e-6f >= time.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
    phase = orderedServices;
    for (WorldService* s : phase) s->FixedUpdate(time.fixedDeltaTime);
    fixedAccumulator -= time.fixedDeltaTime;
    ++steps;
  }
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator = 0;  // a long stall: do not spiral

  const size_t count = allComponents.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = allComponents[i];
    if (c->started && c->enabled && !c->destroyPending && c->object->activeInHierarchy) c->OnUpdate();
  }
  routines->ResumeReady();
  calls->RunDue();
  phase = orderedServices;
  for (WorldService* s : phase) s->AfterUpdate();
  const size_t lateCount = allComponents.size();
  for (size_t i = 0; i < lateCount; ++i) {
    Component* c = allComponents[i];
    if (c->started && c->enabled && !c->destroyPending && c->object->activeInHierarchy) c->OnLateUpdate();
  }
  phase = orderedServices;
  for (WorldService* s : phase) s->LateUpdate();

  ProcessDestroys();
  if (pendingScene >= 0) DoLoadScene(pendingScene);
  phase = orderedServices;
  for (WorldService* s : phase) s->EndOfFrame();
  ++time.frameCount;
  inFrame = false;
}

}  // namespace jig
