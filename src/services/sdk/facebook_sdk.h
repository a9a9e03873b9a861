// FacebookSdk: the Facebook app-events SDK as the Facebook_Analytics adapter calls it. Init takes
// a completion callback that runs later, on the main thread, once the SDK is ready; app events
// logged before that are accepted all the same. The run's instance lives in AnalyticsSdks.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "services/sdk/analytics_value.h"

namespace jig {

class FacebookSdk {
 public:
  virtual ~FacebookSdk() = default;

  virtual bool IsInitialized() const = 0;
  // No hide-unity callback and no authentication response: the game uses neither.
  virtual void Init(std::function<void()> onInitComplete) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum = std::nullopt,
                           const AnalyticsParams& parameters = {}) = 0;

  // Once per frame from AnalyticsSdks: delivers completions that fell due.
  virtual void Update() {}
};

}  // namespace jig
