/*
 * Defines the one program-wide instance of each event that raisers and listeners share.
 */
#include "shared/analytics_events.h"

namespace jig {

Event<int> AnalyticsEvents::OnLevelStart;
Event<int> AnalyticsEvents::OnLevelCompleted;
Event<const std::string&> AnalyticsEvents::OnAddShow;

}  // namespace jig
