// Event<Args...>: a multicast callback, the game's equivalent of a delegate field.
// Listeners are added with an owner key (usually the listening component) so they can be removed
// by the same key; raising calls them in the order they were added. Raising while a listener adds or
// removes listeners is safe: removed listeners are skipped, added ones wait for the next raise.
#pragma once
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace jig {

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // Adds a listener owned by `owner`. The same owner may add several listeners.
  void Add(const void* owner, Handler handler) { listeners.push_back({owner, std::move(handler), nextSerial++, true}); }
  // Removes every listener added with `owner`.
  void Remove(const void* owner) {
    for (Listener& l : listeners) {
      if (l.owner == owner) l.alive = false;
    }
    if (raising == 0) Compact();
  }
  void RemoveAll() {
    for (Listener& l : listeners) l.alive = false;
    if (raising == 0) Compact();
  }
  bool HasListeners() const {
    for (const Listener& l : listeners) {
      if (l.alive) return true;
    }
    return false;
  }
  size_t ListenerCount() const {
    size_t n = 0;
    for (const Listener& l : listeners) n += l.alive ? 1 : 0;
    return n;
  }

  void Raise(Args... args) {
    const size_t count = listeners.size();
    const unsigned long long limit = nextSerial;
    ++raising;
    for (size_t i = 0; i < count && i < listeners.size(); ++i) {
      if (!listeners[i].alive || listeners[i].serial >= limit) continue;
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
    Handler handler;
    unsigned long long serial;
    bool alive;
  };
  void Compact() {
    std::erase_if(listeners, [](const Listener& l) { return !l.alive; });
  }
  std::vector<Listener> listeners;
  unsigned long long nextSerial = 0;
  int raising = 0;
};

}  // namespace jig
