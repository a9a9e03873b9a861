// Facebook_Analytics: the analytics adapter for Facebook app events. At creation it activates the
// app, initializing the SDK first when needed; level starts and completions become "level Start"
// and "level Complete" with the level as the value to sum, each advert shown an "Add Show".
#pragma once
#include "services/analytics_base.h"

namespace jig {

class Facebook_Analytics final : public AnalyticsBase {
  JIG_COMPONENT(Facebook_Analytics)
 public:
  Facebook_Analytics() : AnalyticsBase(true) {}

  void OnLevelCompleted(int level) override;
  void OnLevelStart(int level) override;
  void OnAddShow(const std::string& addID) override;

 protected:
  void InitializeAnalytics() override;
};

}  // namespace jig
