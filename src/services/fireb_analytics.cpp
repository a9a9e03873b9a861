/*
 * Forwards each event to Firebase after the base has logged it, looking the SDK up through the
 * world each time.
 */
#include "services/fireb_analytics.h"

#include "services/sdk/analytics_sdks.h"

namespace jig {

void FireB_Analytics::InitializeAnalytics() {
  AnalyticsSdks::Of(GetWorld()).Firebase().SetAnalyticsCollectionEnabled(true);
}

void FireB_Analytics::OnLevelCompleted(int level) {
  AnalyticsBase::OnLevelCompleted(level);
  // The level is sent as it comes, 0-based, so the first level is reported as 0.
  AnalyticsSdks::Of(GetWorld())
      .Firebase()
      .LogEvent(FirebaseSdk::EventLevelEnd, {{FirebaseSdk::ParameterLevel, static_cast<int64_t>(level)}});
}

void FireB_Analytics::OnLevelStart(int level) {
  AnalyticsBase::OnLevelStart(level);
  // Uses the same level parameter as the end event, so both can be compared by level.
  AnalyticsSdks::Of(GetWorld())
      .Firebase()
      .LogEvent(FirebaseSdk::EventLevelStart, {{FirebaseSdk::ParameterLevel, static_cast<int64_t>(level)}});
}

void FireB_Analytics::OnAddShow(const std::string& addID) {
  AnalyticsBase::OnAddShow(addID);
  // Firebase receives the full id, unlike the log.
  AnalyticsSdks::Of(GetWorld())
      .Firebase()
      .LogEvent(FirebaseSdk::EventAdImpression, {{FirebaseSdk::ParameterAdUnitName, addID}});
}

}  // namespace jig
