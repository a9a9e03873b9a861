// DelayedCalls: a component's registered method called by name after some seconds of game time
// (Component::CallLater). Pending calls can be asked about and cancelled; they die with their
// component. They fire once per frame pass, in the order they fall due.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"

namespace jig {

class Component;
class World;

class DelayedCalls {
 public:
  explicit DelayedCalls(World& world) : world(world) {}

  void Schedule(Component& owner, std::string name, float delaySeconds);
  bool IsPending(const Component* owner, std::string_view name) const;
  bool IsPending(const Component* owner) const;
  void Cancel(const Component* owner, std::string_view name);
  void CancelAll(const Component* owner);
  void RunDue();
  size_t PendingCount() const { return entries.size(); }
  // Game seconds until the nearest call falls due (0 when one is due); nullopt when none is pending.
  std::optional<double> SecondsToNextCall() const;

 private:
  struct Entry {
    const Component* owner;
    std::shared_ptr<Handleable*> ownerSlot;
    std::string name;
    double due;  // on the Time::timeAsDouble clock
    unsigned long long serial;
  };
  World& world;
  std::vector<Entry> entries;
  unsigned long long nextSerial = 0;
};

}  // namespace jig
