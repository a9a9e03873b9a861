// AmplitudeAnalytics: the analytics adapter for Amplitude. At creation it takes the SDK's shared
// client, switches the SDK's own logging on, initializes it with app_key (a setting: 32 lowercase
// hexadecimal digits) and logs "Init"; level starts and completions become "Level Start" and
// "Level Complete" with the "Level" property. Adverts shown are not reported to Amplitude.
#pragma once
#include <string>

#include "services/analytics_base.h"
#include "services/sdk/amplitude_sdk.h"

namespace jig {

class AmplitudeAnalytics final : public AnalyticsBase {
  JIG_COMPONENT(AmplitudeAnalytics)
 public:
  AmplitudeAnalytics() : AnalyticsBase(true) {}

  void Describe(Inspector& inspector) override;
  void OnLevelCompleted(int level) override;
  void OnLevelStart(int level) override;
  void OnAddShow(const std::string& addID) override;

  // Set before the object wakes (the services factory takes it from the settings).
  std::string app_key;
  // The SDK's shared client, taken at initialization.
  AmplitudeClient* amplitude = nullptr;

 protected:
  void InitializeAnalytics() override;
};

}  // namespace jig
