/*
 * Carries the enable switch and the call table of a component, and passes its routines and delayed
 * calls to the world's schedulers with the component as owner. RegisterCall() fills the table,
 * CallLater() checks a name against it, and CallByName() looks the name up again when the call
 * runs.
 */
#include "engine/core/component.h"

#include "engine/core/delayed_calls.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace jig {

// This and GetWorld() follow the object link unchecked, so neither may be used before the
// component is attached, for instance in a constructor.
Transform& Component::GetTransform() const { return object->GetTransform(); }
World& Component::GetWorld() const { return object->GetWorld(); }

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  // The flag is stored even when no hook may run yet, so a component can be switched off before
  // its object is active.
  if (!object || !object->ActiveInHierarchy() || !created || destroyPending) return;
  if (value && !enabledCalled) {
    // Marked before the hook runs: if OnEnable() calls SetEnabled(false), the nested call sees the
    // mark and runs the matching OnDisable().
    enabledCalled = true;
    OnEnable();
  } else if (!value && enabledCalled) {
    enabledCalled = false;
    OnDisable();
  }
}

bool Component::IsActiveAndEnabled() const {
  return enabled && object && object->ActiveInHierarchy() && !destroyPending;
}

bool Component::IsDestroyPending() const { return destroyPending || (object && object->IsDestroyPending()); }

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!object->ActiveInHierarchy()) {
    Log::Error(std::string("StartRoutine: ") + TypeName() + " on '" + object->Name() +
               "' cannot start a routine while its object is inactive");
    return {};
  }
  return GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StopAllRoutines() { GetWorld().Routines().StopOwnedBy(this); }

void Component::RegisterCall(std::string name, std::function<void()> method) {
  // Registering a name again replaces its method, also for calls already pending, because they
  // hold only the name.
  callTable[std::move(name)] = std::move(method);
}

void Component::CallLater(std::string_view name, float seconds) {
  // Checked now so that a wrong name is reported where it was asked for, not seconds later.
  if (callTable.find(name) == callTable.end()) {
    Log::Error(std::string("CallLater: ") + TypeName() + " has no method named '" + std::string(name) + "'");
    return;
  }
  GetWorld().Calls().Schedule(*this, std::string(name), seconds);
}

bool Component::IsCallPending(std::string_view name) const { return GetWorld().Calls().IsPending(this, name); }
bool Component::IsCallPending() const { return GetWorld().Calls().IsPending(this); }
void Component::CancelCall(std::string_view name) { GetWorld().Calls().Cancel(this, name); }
void Component::CancelCalls() { GetWorld().Calls().CancelAll(this); }

bool Component::CallByName(std::string_view name) {
  auto it = callTable.find(name);
  if (it == callTable.end()) {
    Log::Error(std::string("CallByName: ") + TypeName() + " has no method named '" + std::string(name) + "'");
    return false;
  }
  auto method = it->second;  // the method may register or replace calls
  method();
  return true;
}

}  // namespace jig
