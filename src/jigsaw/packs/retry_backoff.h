// RetryBackoff: when a failed download may be asked for again. Each failure in a row doubles the
// wait (2, 4, 8 … s, at most 60 s of frame time); a success clears it. The downloader asks at most
// once per player action, and not before the wait is over, so a failing server is never hammered
// and a player who taps again sees the same answer at once.
#pragma once

namespace jig {

class RetryBackoff {
 public:
  static constexpr double kFirstDelaySeconds = 2;
  static constexpr double kMaxDelaySeconds = 60;

  // Whether a request may be made at `now` (always, before the first failure).
  bool Ready(double now) const { return failures == 0 || now >= readyAt; }
  void Failed(double now);
  void Succeeded();

  int Failures() const { return failures; }
  // The wait after the last failure (0 before any).
  double Delay() const;
  double ReadyAt() const { return readyAt; }

 private:
  int failures = 0;
  double readyAt = 0;
};

}  // namespace jig
