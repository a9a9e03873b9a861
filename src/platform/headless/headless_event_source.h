// HeadlessEventSource: the events of a run without a window: none ever arrive (input comes from the
// driver or the demo straight into the world), and a wait is a plain sleep.
#pragma once
#include <chrono>
#include <thread>

#include "engine/platform/event_source.h"

namespace jig {

class HeadlessEventSource final : public EventSource {
 public:
  std::optional<InputEvent> Poll() override { return std::nullopt; }
  void WaitForEvent(double seconds) override {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
};

}  // namespace jig
