/*
 * Translates level and advert events into GameAnalytics calls, each made after the base's log
 * line.
 */
#include "services/ga_analytics.h"

#include "engine/core/log.h"
#include "services/sdk/analytics_sdks.h"

namespace jig {

void GA_Analytics::InitializeAnalytics() {
  Log::Info("Initializing GA");
  // Runs in OnStart before the base subscribes, so no event arrives before initialization has been
  // attempted.
  AnalyticsSdks::Of(GetWorld()).GameAnalytics().Initialize();
}

void GA_Analytics::OnLevelCompleted(int level) {
  AnalyticsBase::OnLevelCompleted(level);
  // Level 0 goes out as "Level_0", the same name OnLevelStart uses.
  AnalyticsSdks::Of(GetWorld())
      .GameAnalytics()
      .NewProgressionEvent(GAProgressionStatus::Complete, "Level_" + std::to_string(level));
}

void GA_Analytics::OnLevelStart(int level) {
  AnalyticsBase::OnLevelStart(level);
  AnalyticsSdks::Of(GetWorld())
      .GameAnalytics()
      .NewProgressionEvent(GAProgressionStatus::Start, "Level_" + std::to_string(level), "Start");
}

void GA_Analytics::OnAddShow(const std::string& addID) {
  AnalyticsBase::OnAddShow(addID);
  // The event brings only the unit id, not the format, so the type is Undefined.
  AnalyticsSdks::Of(GetWorld()).GameAnalytics().NewAdEvent(GAAdAction::Show, GAAdType::Undefined, "Applovin", addID);
}

}  // namespace jig
