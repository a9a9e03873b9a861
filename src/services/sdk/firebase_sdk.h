// FirebaseSdk: the Firebase Analytics SDK as the FireB_Analytics adapter calls it, with the SDK's
// predefined event and parameter names. Parameters carry a 64-bit integer or a string. The run's
// instance lives in AnalyticsSdks.
#pragma once
#include <string>
#include <vector>

#include "services/sdk/analytics_value.h"

namespace jig {

struct FirebaseParameter {
  std::string name;
  AnalyticsValue value;
};

class FirebaseSdk {
 public:
  static constexpr const char* EventLevelStart = "level_start";
  static constexpr const char* EventLevelEnd = "level_end";
  static constexpr const char* EventAdImpression = "ad_impression";
  static constexpr const char* ParameterLevel = "level";
  static constexpr const char* ParameterAdUnitName = "ad_unit_name";

  virtual ~FirebaseSdk() = default;

  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) = 0;
};

}  // namespace jig
