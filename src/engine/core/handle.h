// Handles: every scene object and component is Handleable, and components keep references to
// others as Ref<T>, a weak handle that reads as null once its target has been destroyed (at the end
// of the frame in which Destroy was asked for). A raw pointer must never be kept across frames.
// Copying a Handleable gives the copy an identity of its own; references are re-pointed by Clone.
#pragma once
#include <cstdint>
#include <memory>

namespace jig {

class SceneObject;

class Handleable {
 public:
  Handleable();
  Handleable(const Handleable&);
  Handleable& operator=(const Handleable&) { return *this; }
  virtual ~Handleable();

  // Unique for the run; also the id the draw list and the physics layer use.
  uint64_t InstanceId() const { return id; }
  const std::shared_ptr<Handleable*>& Slot() const { return slot; }
  // The scene object this handle belongs to: itself for objects, the owner for components.
  virtual SceneObject* HandleObject() = 0;

 private:
  std::shared_ptr<Handleable*> slot;
  uint64_t id;
};

// Type-erased part of Ref<T>, used by the inspector (dump, clone re-pointing).
class RefBase {
 public:
  Handleable* GetBase() const { return slot ? *slot : nullptr; }
  void SetBase(Handleable* h) { slot = h ? h->Slot() : nullptr; }
  void Reset() { slot.reset(); }
  explicit operator bool() const { return GetBase() != nullptr; }

 protected:
  std::shared_ptr<Handleable*> slot;
};

template <typename T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { SetBase(target); }  // NOLINT: implicit like a pointer
  Ref& operator=(T* target) {
    SetBase(target);
    return *this;
  }
  T* Get() const { return static_cast<T*>(GetBase()); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  operator T*() const { return Get(); }  // NOLINT: reads like a pointer
  bool operator==(const T* other) const { return Get() == other; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
};

}  // namespace jig
