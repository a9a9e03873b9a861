// GA_Analytics: the analytics adapter for GameAnalytics. It initializes on its first frame
// (initInAwake is false), after "init start"; level starts and completions become progression
// events on "Level_" + level, each advert shown an ad "show" event from "Applovin".
#pragma once
#include "services/analytics_base.h"

namespace jig {

class GA_Analytics final : public AnalyticsBase {
  JIG_COMPONENT(GA_Analytics)
 public:
  GA_Analytics() : AnalyticsBase(false) {}

  void OnLevelCompleted(int level) override;
  void OnLevelStart(int level) override;
  void OnAddShow(const std::string& addID) override;

 protected:
  void InitializeAnalytics() override;
};

}  // namespace jig
