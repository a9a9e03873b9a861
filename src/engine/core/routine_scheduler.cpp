/*
 * Runs frame routines from their first step to their end, one entry per routine. Start runs a
 * routine up to its first wait; each wait leaves a condition in the promise, and ResumeReady tests
 * it on every pass and resumes those that are due. Finish destroys the coroutine and marks the
 * shared state done, which is what outside handles see; Compact later drops the entry.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace jig {

// Returning from here takes the coroutine to its final suspend point, so Resume sees it done and
// finishes it like any other.
void Routine::promise_type::unhandled_exception() noexcept { Log::Error("A frame routine stopped with an exception"); }

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
  World* w = world;
  // frameCount counts finished frames: inside a frame it is the running frame's number, between
  // frames it is already the number of the frame to come, which is the next frame then.
  const long long frame = w->GetTime().frameCount - (w->InFrame() ? 0 : 1);
  return {[w, frame] { return w->GetTime().frameCount > frame; }, Wake::NextFrame, 0};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(Seconds s) {
  World* w = world;
  const double due = w->GetTime().timeAsDouble + s.value;
  return {[w, due] { return TimeReached(w->GetTime().timeAsDouble, due); }, Wake::At, due};
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries) {
    if (e->handle) e->handle.destroy();
    e->handle = {};
  }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  auto entry = std::make_shared<Entry>();
  entry->owner = &owner;
  entry->ownerSlot = owner.Slot();
  entry->handle = routine.Release();
  entry->state = std::make_shared<RoutineHandle::State>();
  RoutineHandle result(entry->state);
  if (!entry->handle) {
    entry->state->done = true;
    return result;
  }
  // Must precede the first resume, because the NextFrame and Seconds waits read the world from the
  // promise; the initial suspend leaves time for this.
  entry->handle.promise().world = &world;
  entries.push_back(entry);
  Resume(*entry);
  return result;
}

void RoutineScheduler::Resume(Entry& e) {
  // Clears the finished wait; the next co_await fills these in again while the coroutine suspends.
  e.handle.promise().ready = nullptr;
  e.handle.promise().wake = Routine::Wake::NextFrame;
  e.state->running = true;
  ++resumeDepth;
  e.handle.resume();
  --resumeDepth;
  e.state->running = false;
  // A routine stopped during its own step could not be destroyed while running, so it is destroyed
  // here, once suspended.
  if (e.handle.done() || e.state->stopped) Finish(e);
}

void RoutineScheduler::Finish(Entry& e) {
  if (e.handle) {
    e.handle.destroy();
    e.handle = {};
  }
  e.state->done = true;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  const auto& state = handle.GetState();
  if (!state || state->done) return;
  state->stopped = true;
  for (auto& e : entries) {
    if (e->state == state && !state->running) Finish(*e);
  }
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
  for (auto& e : entries) {
    if (e->owner != owner || e->state->done) continue;
    e->state->stopped = true;
    if (!e->state->running) Finish(*e);
  }
}

void RoutineScheduler::ResumeReady() {
  // Routines started during this pass have already run their first step in Start, so their waits
  // are first tested on the next pass.
  const size_t count = entries.size();
  for (size_t i = 0; i < count; ++i) {
    // A shared copy, since a resumed routine may start others and make the vector reallocate.
    std::shared_ptr<Entry> e = entries[i];
    if (e->state->done || !e->handle) continue;
    if (!*e->ownerSlot) {  // the owner is gone
      Finish(*e);
      continue;
    }
    auto& ready = e->handle.promise().ready;
    if (ready && !ready()) continue;
    Resume(*e);
  }
  Compact();
}

void RoutineScheduler::Compact() {
  // Erasing while a routine runs would shift the entries under a walk further up the stack.
  if (resumeDepth > 0) return;
  std::erase_if(entries, [](const std::shared_ptr<Entry>& e) { return e->state->done; });
}

RoutineWaits RoutineScheduler::Waits() const {
  RoutineWaits waits;
  const double now = world.GetTime().timeAsDouble;
  for (const auto& e : entries) {
    if (e->state->done || !e->handle) continue;
    const Routine::promise_type& p = e->handle.promise();
    if (!p.ready || p.wake == Routine::Wake::NextFrame) {
      waits.nextFrame = true;
    } else if (p.wake == Routine::Wake::At) {
      // An overdue wait counts as 0. With now at 10 and waits due at 12 and 10.5, the result is
      // 0.5.
      const double in = std::max(0.0, p.wakeAt - now);
      waits.secondsToTimed = waits.secondsToTimed ? std::min(*waits.secondsToTimed, in) : in;
    } else {
      waits.polling = true;
    }
  }
  return waits;
}

size_t RoutineScheduler::RunningCount() const {
  return static_cast<size_t>(
      std::count_if(entries.begin(), entries.end(), [](const auto& e) { return !e->state->done; }));
}

}  // namespace jig
