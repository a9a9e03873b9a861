// RoutineScheduler: keeps the World's running frame routines and resumes those whose wait is
// over, once per frame after the components' update. Routines owned by a destroyed component, or
// by one whose object was deactivated, are stopped; a routine stopped while it runs ends as soon as
// it next waits.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace jig {

class Component;
class World;

// What the running routines wait for, for a frame loop that rests between frames.
struct RoutineWaits {
  bool nextFrame = false;                 // one waits for the next frame (or has not waited yet)
  bool polling = false;                   // one waits for a condition (a request, a tween, a flag)
  std::optional<double> secondsToTimed;   // game seconds until the nearest timed wait is over
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(World& world) : world(world) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopOwnedBy(const Component* owner);
  void ResumeReady();
  size_t RunningCount() const;
  RoutineWaits Waits() const;

 private:
  struct Entry {
    const Component* owner;
    std::shared_ptr<Handleable*> ownerSlot;
    Routine::Handle handle;
    std::shared_ptr<RoutineHandle::State> state;
  };
  void Resume(Entry& entry);
  void Finish(Entry& entry);
  void Compact();

  World& world;
  std::vector<std::shared_ptr<Entry>> entries;
  int resumeDepth = 0;
};

}  // namespace jig
