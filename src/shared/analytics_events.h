// AnalyticsEvents: the static hub through which game code reports what happens, without knowing
// any analytics service. Raise OnLevelStart / OnLevelCompleted with the 0-based level and
// OnAddShow with the ad unit id of an advert shown; the analytics adapters listen (in the order
// they subscribed) and turn each event into their back-end's call. Nothing is returned or awaited.
#pragma once
#include <string>

#include "engine/core/event.h"

namespace jig {

struct AnalyticsEvents {
  static Event<int> OnLevelStart;
  static Event<int> OnLevelCompleted;
  static Event<const std::string&> OnAddShow;
};

}  // namespace jig
