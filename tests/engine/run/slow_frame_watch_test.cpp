// The browser loop's watch on slow frames: a full window of frames over the limit on average is
// slow, a few slow ones among fast ones are not, and a rest starts the count again.
#include "engine/run/slow_frame_watch.h"

#include <gtest/gtest.h>

#include <vector>

namespace jig {
namespace {

// The frame (1-based) at which the watch first says "slow"; 0 when it never does.
int FirstSlowFrame(SlowFrameWatch& watch, const std::vector<double>& intervals) {
  for (size_t i = 0; i < intervals.size(); ++i) {
    if (watch.Add(intervals[i])) return static_cast<int>(i) + 1;
  }
  return 0;
}

TEST(SlowFrameWatch, JudgesTheAverageOfAWholeWindow) {
  struct Case {
    const char* name;
    std::vector<double> intervals;
    int firstSlow;
  };
  std::vector<double> spikes(8, 16.7);
  spikes[3] = 60;  // one long frame among fast ones: 27.5 ms on average
  std::vector<double> slowThenFast(4, 50);
  slowThenFast.insert(slowThenFast.end(), 4, 16);
  const Case cases[] = {
      {"steady 60 Hz", std::vector<double>(16, 16.7), 0},
      {"steady 20 Hz", std::vector<double>(16, 50), 4},
      {"just under the limit", std::vector<double>(16, 29.9), 0},
      {"one spike", spikes, 0},
      {"a slow window, then a fast one", slowThenFast, 4},
  };
  for (const Case& c : cases) {
    SlowFrameWatch watch(30, 4);
    EXPECT_EQ(FirstSlowFrame(watch, c.intervals), c.firstSlow) << c.name;
  }
}

TEST(SlowFrameWatch, StartsAgainAfterARestAndAfterSayingSlow) {
  SlowFrameWatch watch(30, 4);
  EXPECT_EQ(FirstSlowFrame(watch, {50, 50, 50}), 0);
  watch.Restart();  // the loop rested: the three slow frames are forgotten
  EXPECT_EQ(FirstSlowFrame(watch, {16, 16, 16, 16}), 0);
  EXPECT_EQ(FirstSlowFrame(watch, {50, 50, 50, 50}), 4);
  // Judged afresh after the cure: one more slow frame is not yet a window.
  EXPECT_FALSE(watch.Add(50));
}

}  // namespace
}  // namespace jig
