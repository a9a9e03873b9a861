// Event<Args...>: a multicast callback, the game's equivalent of a delegate field.
// Listeners are added with an owner key (usually the listening component) so they can be removed
// by the same key; raising calls them in the order they were added. Raising while a listener adds or
// removes listeners is safe: removed listeners are skipped, added ones wait for the next raise. An
// owner that is a component or scene object is also held by its handle: once it is destroyed its
// listeners are skipped and dropped, even if it never removed them.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/handle.h"

namespace jig {

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // Adds a listener owned by `owner`. The same owner may add several listeners.
  void Add(const void* owner, Handler handler) {
    listeners.push_back({owner, nullptr, std::move(handler), nextSerial++, true});
  }
  // The same for an owner with a handle, whose listeners die with it.
  void Add(const Handleable* owner, Handler handler) {
    listeners.push_back({owner, owner ? owner->Slot() : nullptr, std::move(handler), nextSerial++, true});
  }
  // Removes every listener added with `owner`.
  void Remove(const void* owner) {
    for (Listener& l : listeners) {
      if (l.owner == owner) l.alive = false;
    }
    if (raising == 0) Compact();
  }
  // Keyed like Add(const Handleable*): a component's `this` names the same owner in both.
  void Remove(const Handleable* owner) { Remove(static_cast<const void*>(owner)); }
  void RemoveAll() {
    for (Listener& l : listeners) l.alive = false;
    if (raising == 0) Compact();
  }
  bool HasListeners() const {
    for (const Listener& l : listeners) {
      if (l.Live()) return true;
    }
    return false;
  }
  size_t ListenerCount() const {
    size_t n = 0;
    for (const Listener& l : listeners) n += l.Live() ? 1 : 0;
    return n;
  }

  void Raise(Args... args) {
    const size_t count = listeners.size();
    const unsigned long long limit = nextSerial;
    ++raising;
    for (size_t i = 0; i < count && i < listeners.size(); ++i) {
      if (!listeners[i].alive || listeners[i].serial >= limit) continue;
      if (!listeners[i].Live()) {
        listeners[i].alive = false;  // its owner was destroyed without removing it
        continue;
      }
      Handler h = listeners[i].handler;  // a copy: the listener may remove itself while running
      h(args...);
    }
    --raising;
    if (raising == 0) Compact();
  }
  void operator()(Args... args) { Raise(args...); }

 private:
  struct Listener {
    const void* owner;
    std::shared_ptr<Handleable*> ownerSlot;  // null for owners without a handle
    Handler handler;
    unsigned long long serial;
    bool alive;
    bool Live() const { return alive && (!ownerSlot || *ownerSlot); }
  };
  void Compact() {
    std::erase_if(listeners, [](const Listener& l) { return !l.Live(); });
  }
  std::vector<Listener> listeners;
  unsigned long long nextSerial = 0;
  int raising = 0;
};

}  // namespace jig
