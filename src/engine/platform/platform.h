// Platform: the three pieces a platform provides, made by its factory (src/platform/).
// A headless run has a device but no screen; its events never arrive.
#pragma once
#include <memory>

#include "engine/platform/device.h"
#include "engine/platform/event_source.h"
#include "engine/platform/screen.h"

namespace jig {

struct Platform {
  std::unique_ptr<Device> device;
  std::unique_ptr<Screen> screen;  // null when headless
  std::unique_ptr<EventSource> events;
};

}  // namespace jig
