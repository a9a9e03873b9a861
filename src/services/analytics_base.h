// AnalyticsBase: the base of the analytics adapters. It initializes the adapter's back-end at
// creation (initInAwake) or on its first frame, catching and logging any exception, subscribes to
// AnalyticsEvents on its first frame (OnLevelCompleted, OnLevelStart, OnAddShow, in that order)
// and unsubscribes when destroyed. Each override calls the base first, which writes the info line,
// then makes its back-end's call. Keep exactly one set of adapters alive, or events count twice.
#pragma once
#include <string>

#include "engine/core/component.h"
#include "services/i_analytics.h"

namespace jig {

class AnalyticsBase : public Component, public IAnalytics {
 public:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void Describe(Inspector& inspector) override;

  void OnLevelCompleted(int level) override;
  void OnLevelStart(int level) override;
  virtual void OnAddShow(const std::string& addID);

  bool InitInAwake() const { return initInAwake; }

 protected:
  explicit AnalyticsBase(bool initInAwake) : initInAwake(initInAwake) {}
  AnalyticsBase(const AnalyticsBase& other) : Component(other), IAnalytics(), initInAwake(other.initInAwake) {}

  virtual void InitializeAnalytics() {}

  bool initInAwake = true;

 private:
  void RunInitialization();
  bool subscribed = false;
};

}  // namespace jig
