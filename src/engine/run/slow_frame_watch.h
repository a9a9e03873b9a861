// SlowFrameWatch: tells a loop whose frames take too long, so that it can draw fewer pixels (the
// browser's canvas on a software GPU). It averages the time between frames drawn back to back over a
// window of them; a rest between frames is no slowness, so the loop calls Restart() after one.
//   if (watch.Add(now - lastDrawn)) screen.LowerResolution();
#pragma once
#include <cstddef>

namespace jig {

class SlowFrameWatch {
 public:
  explicit SlowFrameWatch(double limitMs = 30, int window = 30) : limitMs(limitMs), window(window) {}

  // One drawn frame, `intervalMs` after the drawn frame before it. True when the last `window`
  // frames averaged over the limit; the watch then starts over, so the cure is judged afresh.
  bool Add(double intervalMs) {
    total += intervalMs;
    if (++count < window) return false;
    const bool slow = total / count > limitMs;
    Restart();
    return slow;
  }
  void Restart() {
    total = 0;
    count = 0;
  }

 private:
  double limitMs;
  int window;
  double total = 0;
  int count = 0;
};

}  // namespace jig
