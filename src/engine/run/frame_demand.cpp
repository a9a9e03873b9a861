/*
 * Boils a world's pending work down to one sleep length: ReadFrameDemand gathers flags and the
 * nearest timer from the world's services and schedulers, and SecondsUntilNextFrame returns 0 for
 * work that cannot wait, else the shortest wait that applies.
 */
#include "engine/run/frame_demand.h"

#include <algorithm>

#include "engine/core/delayed_calls.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/world.h"
#include "engine/io/web_request_pool.h"
#include "engine/run/engine_context.h"
#include "engine/run/tween.h"

namespace jig {

double SecondsUntilNextFrame(const FrameDemand& d, const RestPace& pace) {
  if (d.inputArrived || d.pictureChanged || d.tweensRunning || d.routineEveryFrame || d.requestsInFlight) return 0;
  double wait = pace.idleSeconds;
  if (d.conditionsWaiting) wait = std::min(wait, pace.pollSeconds);
  // Each step can only shorten the wait: at the default pace, a waiting condition and a timer due
  // in 0.01 s give min(0.25, 1/30, 0.01) = 0.01. A negative timer counts as 0.
  if (d.nextTimer) wait = std::min(wait, std::max(0.0, *d.nextTimer));
  return wait;
}

FrameDemand ReadFrameDemand(World& world) {
  FrameDemand d;
  if (const Tweens* tweens = world.FindService<Tweens>()) d.tweensRunning = tweens->ActiveCount() > 0;
  const RoutineWaits waits = world.Routines().Waits();
  d.routineEveryFrame = waits.nextFrame;
  d.conditionsWaiting = waits.polling;
  d.nextTimer = waits.secondsToTimed;
  if (const std::optional<double> call = world.Calls().SecondsToNextCall()) {
    d.nextTimer = d.nextTimer ? std::min(*d.nextTimer, *call) : *call;
  }
  if (const EngineContext* ctx = world.FindService<EngineContext>(); ctx && ctx->web) {
    d.requestsInFlight = ctx->web->ActiveCount() > 0;
  }
  return d;
}

}  // namespace jig
