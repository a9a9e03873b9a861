#include "jigsaw/packs/retry_backoff.h"

#include <algorithm>
#include <cmath>

namespace jig {

double RetryBackoff::Delay() const {
  if (failures == 0) return 0;
  // Capped before the power is taken, so a long run of failures cannot overflow.
  return std::min(kFirstDelaySeconds * std::exp2(std::min(failures - 1, 16)), kMaxDelaySeconds);
}

void RetryBackoff::Failed(double now) {
  ++failures;
  readyAt = now + Delay();
}

void RetryBackoff::Succeeded() {
  failures = 0;
  readyAt = 0;
}

}  // namespace jig
