// Time: the frame clock. Game code reads the frame's duration and the scaled time since start from
// here and never from the wall clock, so a headless run with a fixed frame duration is repeatable.
#pragma once

namespace jig {

struct Time {
  float deltaTime = 0;          // scaled duration of this frame, seconds
  float unscaledDeltaTime = 0;
  float time = 0;               // scaled seconds since the world started
  float unscaledTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f; // physics step
  long long frameCount = 0;     // frames completed before this one
};

}  // namespace jig
