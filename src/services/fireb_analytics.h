// FireB_Analytics: the analytics adapter for Firebase. At creation it switches analytics
// collection on; level starts, level ends and advert impressions go out under Firebase's own
// predefined event and parameter names.
#pragma once
#include "services/analytics_base.h"

namespace jig {

class FireB_Analytics final : public AnalyticsBase {
  JIG_COMPONENT(FireB_Analytics)
 public:
  FireB_Analytics() : AnalyticsBase(true) {}

  void OnLevelCompleted(int level) override;
  void OnLevelStart(int level) override;
  void OnAddShow(const std::string& addID) override;

 protected:
  void InitializeAnalytics() override;
};

}  // namespace jig
