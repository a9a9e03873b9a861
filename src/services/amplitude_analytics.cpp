#include "services/amplitude_analytics.h"

#include "services/sdk/analytics_sdks.h"

namespace jig {

void AmplitudeAnalytics::Describe(Inspector& inspector) {
  AnalyticsBase::Describe(inspector);
  // The key is a secret of the build: dump shows that one is set, not what it is.
  inspector.ReadOnly("app_key", std::string(app_key.empty() ? "" : "<hidden>"));
}

void AmplitudeAnalytics::InitializeAnalytics() {
  amplitude = &AnalyticsSdks::Of(GetWorld()).Amplitude();
  amplitude->SetLogging(true);
  amplitude->Init(app_key);
  amplitude->LogEvent("Init");
}

void AmplitudeAnalytics::OnLevelCompleted(int level) {
  AnalyticsBase::OnLevelCompleted(level);
  if (amplitude) amplitude->LogEvent("Level Complete", {{"Level", static_cast<int64_t>(level)}});
}

void AmplitudeAnalytics::OnLevelStart(int level) {
  AnalyticsBase::OnLevelStart(level);
  if (amplitude) amplitude->LogEvent("Level Start", {{"Level", static_cast<int64_t>(level)}});
}

void AmplitudeAnalytics::OnAddShow(const std::string& addID) { AnalyticsBase::OnAddShow(addID); }

}  // namespace jig
