// Journal back-ends: the desktop implementations of the four analytics SDKs. None of them talks
// to a service; each appends every call it gets (operation, event name, value, parameters, game
// time) to the AnalyticsJournal under its back-end's name ("facebook", "firebase",
// "gameanalytics", "amplitude"). Facebook's initialization completes on the next Update, as the
// real SDK completes it later. AnalyticsSdks creates them; game code never names these classes.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "services/sdk/amplitude_sdk.h"
#include "services/sdk/analytics_journal.h"
#include "services/sdk/facebook_sdk.h"
#include "services/sdk/firebase_sdk.h"
#include "services/sdk/game_analytics_sdk.h"

namespace jig {

// What every journal back-end shares: where rows go and the game clock that stamps them.
class JournalWriter {
 public:
  using Clock = std::function<double()>;
  JournalWriter(std::string backend, AnalyticsJournal& journal, Clock clock)
      : backend(std::move(backend)), journal(journal), clock(std::move(clock)) {}

  void Write(std::string op, std::string name = {}, std::optional<double> value = std::nullopt,
             nlohmann::json params = nlohmann::json::object()) const;

 private:
  std::string backend;
  AnalyticsJournal& journal;
  Clock clock;
};

class JournalFacebook final : public FacebookSdk {
 public:
  JournalFacebook(AnalyticsJournal& journal, JournalWriter::Clock clock)
      : writer("facebook", journal, std::move(clock)) {}
  bool IsInitialized() const override;
  void Init(std::function<void()> onInitComplete) override;
  void ActivateApp() override;
  void LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                   const AnalyticsParams& parameters) override;
  void Update() override;

 private:
  JournalWriter writer;
  bool initialized = false;
  bool initRequested = false;
  std::vector<std::function<void()>> pendingCompletions;
};

class JournalFirebase final : public FirebaseSdk {
 public:
  JournalFirebase(AnalyticsJournal& journal, JournalWriter::Clock clock)
      : writer("firebase", journal, std::move(clock)) {}
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) override;

 private:
  JournalWriter writer;
};

class JournalGameAnalytics final : public GameAnalyticsSdk {
 public:
  JournalGameAnalytics(AnalyticsJournal& journal, JournalWriter::Clock clock)
      : writer("gameanalytics", journal, std::move(clock)) {}
  void Initialize() override;
  void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01) override;
  void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                           const std::string& progression02) override;
  void NewAdEvent(GAAdAction action, GAAdType adType, const std::string& adSdkName,
                  const std::string& adPlacement) override;

 private:
  JournalWriter writer;
};

class JournalAmplitude final : public AmplitudeClient {
 public:
  JournalAmplitude(AnalyticsJournal& journal, JournalWriter::Clock clock)
      : writer("amplitude", journal, std::move(clock)) {}
  void SetLogging(bool enabled) override;
  // The key itself is never recorded: the row says only whether it was accepted.
  void Init(const std::string& apiKey) override;
  void LogEvent(const std::string& eventName) override;
  void LogEvent(const std::string& eventName, const AnalyticsParams& eventProperties) override;

 private:
  JournalWriter writer;
  bool logging = false;
};

// True for exactly 32 lowercase hexadecimal digits, the form of an Amplitude API key.
bool IsAmplitudeApiKey(const std::string& key);

}  // namespace jig
