// IAnalytics: what every analytics adapter answers: the start and the completion of a level
// (0-based). AnalyticsBase implements it; game code raises AnalyticsEvents instead of calling it.
#pragma once

namespace jig {

class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual void OnLevelStart(int level) = 0;
  virtual void OnLevelCompleted(int level) = 0;
};

}  // namespace jig
