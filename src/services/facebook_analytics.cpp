/*
 * Reports to the shared Facebook SDK, which is looked up through the world at each use rather than
 * kept. Activation follows initialization, either at once or from the completion.
 */
#include "services/facebook_analytics.h"

#include "engine/core/log.h"
#include "services/sdk/analytics_sdks.h"

namespace jig {

void Facebook_Analytics::InitializeAnalytics() {
  FacebookSdk& sdk = AnalyticsSdks::Of(GetWorld()).Facebook();
  // An SDK that is already running is only activated, not initialized a second time.
  if (sdk.IsInitialized()) {
    Log::Info("Fb is initialize");
    sdk.ActivateApp();
    return;
  }
  Log::Info("Fb is not initialize");
  // The SDK outlives this adapter, so the completion holds on to the SDK only.
  sdk.Init([&sdk] {
    sdk.ActivateApp();
    Log::Info("Fb activate app called");
  });
}

void Facebook_Analytics::OnLevelCompleted(int level) {
  AnalyticsBase::OnLevelCompleted(level);
  // The level travels as the event's value: level 3 is sent as 3.0, with no parameters.
  AnalyticsSdks::Of(GetWorld()).Facebook().LogAppEvent("level Complete", static_cast<float>(level), {});
}

void Facebook_Analytics::OnLevelStart(int level) {
  AnalyticsBase::OnLevelStart(level);
  AnalyticsSdks::Of(GetWorld()).Facebook().LogAppEvent("level Start", static_cast<float>(level), {});
}

void Facebook_Analytics::OnAddShow(const std::string& addID) {
  AnalyticsBase::OnAddShow(addID);
  // A value of 1 makes the sum equal the number of adverts shown. The id goes out in full; only
  // the log line masks it.
  AnalyticsSdks::Of(GetWorld()).Facebook().LogAppEvent("Add Show", 1.0f, {{"Add ID", addID}});
}

}  // namespace jig
