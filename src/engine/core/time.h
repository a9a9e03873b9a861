// Time: the frame clock. Game code reads the frame's duration and the scaled time since start from
// here and never from the wall clock, so a headless run with a fixed frame duration is repeatable.
#pragma once

namespace jig {

struct Time {
  float deltaTime = 0;  // scaled duration of this frame, seconds
  float unscaledDeltaTime = 0;
  float time = 0;  // scaled seconds since the world started
  // The same clock summed in double: a float sum of 1/60 s frames drifts by a frame within
  // seconds, so waits (Seconds, delayed calls) compare against this one.
  double timeAsDouble = 0;
  float unscaledTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;  // physics step
  long long frameCount = 0;      // frames completed before this one
};

// A wait is over on the first frame whose clock has reached its due time. Frame durations are
// floats (1/60 s is not exact), so "reached" allows a few microseconds of rounding.
constexpr double kTimeTolerance = 1e-5;
inline bool TimeReached(double now, double due) { return now + kTimeTolerance >= due; }

}  // namespace jig
