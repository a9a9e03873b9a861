// AnalyticsSdks: the World's four analytics back-end SDKs and the journal they record into.
// Adapters reach them with AnalyticsSdks::Of(world). Until OpenJournal names a file the journal
// lives in memory, so a bare test World works without set-up. The driver's `analytics` command
// reads RowsSinceLastCall(), which starts with the first row of this run.
#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/core/world_service.h"
#include "services/sdk/amplitude_sdk.h"
#include "services/sdk/analytics_journal.h"
#include "services/sdk/facebook_sdk.h"
#include "services/sdk/firebase_sdk.h"
#include "services/sdk/game_analytics_sdk.h"

namespace jig {

class AnalyticsSdks final : public WorldService {
 public:
  explicit AnalyticsSdks(World& world);
  ~AnalyticsSdks() override;
  static AnalyticsSdks& Of(World& world) { return world.Service<AnalyticsSdks>(); }

  // Records into the file at `path` from now on ("analytics.db" beside the store). On failure the
  // reason is logged and the journal stays in memory; returns whether the file is in use.
  bool OpenJournal(const std::string& path);
  const AnalyticsJournal& Journal() const { return journal; }

  FacebookSdk& Facebook() { return *facebook; }
  FirebaseSdk& Firebase() { return *firebase; }
  GameAnalyticsSdk& GameAnalytics() { return *gameAnalytics; }
  AmplitudeClient& Amplitude() { return *amplitude; }

  // {"backend","op","name","value","params"} for every row recorded since the previous call.
  nlohmann::json RowsSinceLastCall();

  void LateUpdate() override;

 private:
  AnalyticsJournal journal;
  int64_t readCursor = 0;
  std::unique_ptr<FacebookSdk> facebook;
  std::unique_ptr<FirebaseSdk> firebase;
  std::unique_ptr<GameAnalyticsSdk> gameAnalytics;
  std::unique_ptr<AmplitudeClient> amplitude;
};

}  // namespace jig
