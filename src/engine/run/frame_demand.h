// FrameDemand: what a world wants from a frame loop that rests when nothing moves, read after each
// frame, and SecondsUntilNextFrame: how long the loop may sleep before stepping again (it wakes
// sooner on input). Anything that moves asks for the next frame at the display's pace: input, a
// picture that changed in the last frame (an animation under way, whoever drives it), a running
// tween, a routine that waits frame by frame, a download in flight. Conditions (a download, a sound's end, a flag) are
// looked at a few dozen times a second, timers wake the loop when they fall due, and a world with
// nothing pending is still stepped now and then so a count kept in an Update goes on.
//   FrameDemand d = ReadFrameDemand(world);  d.pictureChanged = drawn;  sleep(SecondsUntilNextFrame(d));
#pragma once
#include <optional>

namespace jig {

class World;

struct FrameDemand {
  bool inputArrived = false;        // the platform delivered events since the last frame
  bool pictureChanged = false;      // the last frame drew something the frame before did not
  bool tweensRunning = false;
  bool routineEveryFrame = false;   // a routine waits for the next frame
  bool requestsInFlight = false;    // downloads move on only when the pool is polled
  bool conditionsWaiting = false;   // routines wait on conditions (a download, a sound's end, a flag)
  std::optional<double> nextTimer;  // seconds until the nearest delayed call or timed wait
};

struct RestPace {
  double pollSeconds = 1.0 / 30;  // how often waited-on conditions are looked at
  double idleSeconds = 0.25;      // how often a world with nothing pending is stepped
};

// 0: a frame is due now (paced to the display by the caller); otherwise the seconds to sleep.
double SecondsUntilNextFrame(const FrameDemand& demand, const RestPace& pace = {});

// The world's own part of the demand (tweens, routines, timers, requests); the caller adds
// input and whether the picture changed.
FrameDemand ReadFrameDemand(World& world);

}  // namespace jig
