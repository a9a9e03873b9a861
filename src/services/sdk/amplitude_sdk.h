// AmplitudeClient: the Amplitude SDK's shared client as the AmplitudeAnalytics adapter uses it:
// its own logging switch, initialization with the API key, and named events with an optional
// property map. Init throws std::invalid_argument when the key is not 32 lowercase hexadecimal
// digits (the message never contains the key). AnalyticsSdks::Amplitude() is the shared client.
#pragma once
#include <string>

#include "services/sdk/analytics_value.h"

namespace jig {

class AmplitudeClient {
 public:
  virtual ~AmplitudeClient() = default;

  virtual void SetLogging(bool enabled) = 0;
  virtual void Init(const std::string& apiKey) = 0;
  virtual void LogEvent(const std::string& eventName) = 0;
  virtual void LogEvent(const std::string& eventName, const AnalyticsParams& eventProperties) = 0;
};

}  // namespace jig
