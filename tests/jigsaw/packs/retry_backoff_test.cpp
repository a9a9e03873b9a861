/*
 * Runs one backoff through a row of failures and a success on made-up clock values, so nothing
 * here waits.
 */
#include "jigsaw/packs/retry_backoff.h"

#include <gtest/gtest.h>

namespace jig {
namespace {

TEST(RetryBackoff, EachFailureInARowDoublesTheWaitUpToAMinuteAndASuccessClearsIt) {
  RetryBackoff backoff;
  EXPECT_TRUE(backoff.Ready(0));
  double now = 100;
  for (double wait : {2.0, 4.0, 8.0, 16.0, 32.0, 60.0, 60.0}) {
    SCOPED_TRACE(wait);
    backoff.Failed(now);
    EXPECT_EQ(backoff.Delay(), wait);
    EXPECT_FALSE(backoff.Ready(now + wait - 0.01));
    EXPECT_TRUE(backoff.Ready(now + wait));
    // The next failure comes the moment the wait ends, so failures fall at 100, 102, 106, 114 and
    // so on.
    now += wait;
  }
  for (int i = 0; i < 100; ++i) backoff.Failed(now);  // a long outage stays at the cap
  EXPECT_EQ(backoff.Delay(), RetryBackoff::kMaxDelaySeconds);
  backoff.Succeeded();
  EXPECT_TRUE(backoff.Ready(now));
  backoff.Failed(now);
  EXPECT_EQ(backoff.Delay(), RetryBackoff::kFirstDelaySeconds);
}

}  // namespace
}  // namespace jig
