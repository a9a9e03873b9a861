#include "services/analytics_base.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "shared/analytics_events.h"

namespace jig {

void AnalyticsBase::RunInitialization() {
  // A back-end that cannot start must not take the game, or the other back-ends, down with it.
  try {
    InitializeAnalytics();
  } catch (const std::exception& e) {
    Log::Info(e.what());
  } catch (...) {
    // What is caught here carries no message, so the type name tells which adapter failed.
    Log::Info(std::string(TypeName()) + ": initialization failed");
  }
}

void AnalyticsBase::OnCreate() {
  if (initInAwake) RunInitialization();
}

void AnalyticsBase::OnStart() {
  if (!initInAwake) {
    Log::Info("init start");
    RunInitialization();
  }
  // A second start must not add the listeners again, or each event would be reported twice.
  if (subscribed) return;
  subscribed = true;
  // The handlers are virtual, so each listener reaches the derived adapter's override. Passing
  // this as owner is what lets OnDestroy remove them.
  AnalyticsEvents::OnLevelCompleted.Add(this, [this](int level) { OnLevelCompleted(level); });
  AnalyticsEvents::OnLevelStart.Add(this, [this](int level) { OnLevelStart(level); });
  AnalyticsEvents::OnAddShow.Add(this, [this](const std::string& addID) { OnAddShow(addID); });
}

void AnalyticsBase::OnDestroy() {
  // The listeners captured this, so they must not outlive the adapter.
  AnalyticsEvents::OnLevelCompleted.Remove(this);
  AnalyticsEvents::OnLevelStart.Remove(this);
  AnalyticsEvents::OnAddShow.Remove(this);
  subscribed = false;
}

void AnalyticsBase::Describe(Inspector& inspector) { inspector.ReadOnly("initInAwake", initInAwake); }

void AnalyticsBase::OnLevelCompleted(int level) {
  Log::Info("OnLevelCompleted " + Object().Name() + ", level " + std::to_string(level));
}

void AnalyticsBase::OnLevelStart(int level) {
  Log::Info("OnLevelStart " + Object().Name() + ", level " + std::to_string(level));
}

void AnalyticsBase::OnAddShow(const std::string& addID) {
  // Ad unit ids ship in every build and go to the back-ends as they are: not secrets, unlike the
  // SDK and analytics keys, which never reach the log.
  Log::Info("OnAddShow " + Object().Name() + ", add ID " + addID);
}

}  // namespace jig
