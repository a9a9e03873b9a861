/*
 * Turns calls on four analytics interfaces into journal rows. Each back-end method packs its
 * arguments into an operation, a name, an optional number and a JSON object, and
 * JournalWriter::Write adds the back-end's name and the time before appending the row. Enum
 * arguments are stored as the text EnumName gives them. Two classes also keep state of their own:
 * the Facebook one holds completion callbacks between Init and Update, and the Amplitude one has a
 * flag that turns on extra log lines.
 */
#include "services/sdk/journal_backends.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"

namespace jig {

const char* EnumName(GAProgressionStatus status) {
  switch (status) {
    case GAProgressionStatus::Undefined:
      return "Undefined";
    case GAProgressionStatus::Start:
      return "Start";
    case GAProgressionStatus::Complete:
      return "Complete";
    case GAProgressionStatus::Fail:
      return "Fail";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer. With no
  // default label, compilers can warn when a new enumerator lacks a case.
  return "Undefined";
}

const char* EnumName(GAAdAction action) {
  switch (action) {
    case GAAdAction::Undefined:
      return "Undefined";
    case GAAdAction::Clicked:
      return "Clicked";
    case GAAdAction::Show:
      return "Show";
    case GAAdAction::FailedShow:
      return "FailedShow";
    case GAAdAction::RewardReceived:
      return "RewardReceived";
    case GAAdAction::Request:
      return "Request";
    case GAAdAction::Loaded:
      return "Loaded";
  }
  return "Undefined";
}

const char* EnumName(GAAdType type) {
  switch (type) {
    case GAAdType::Undefined:
      return "Undefined";
    case GAAdType::Video:
      return "Video";
    case GAAdType::RewardedVideo:
      return "RewardedVideo";
    case GAAdType::Playable:
      return "Playable";
    case GAAdType::Interstitial:
      return "Interstitial";
    case GAAdType::OfferWall:
      return "OfferWall";
    case GAAdType::Banner:
      return "Banner";
  }
  return "Undefined";
}

void JournalWriter::Write(std::string op, std::string name, std::optional<double> value, nlohmann::json params) const {
  JournalRow row;
  row.backend = backend;
  row.op = std::move(op);
  row.name = std::move(name);
  row.value = value;
  row.params = std::move(params);
  // An empty std::function throws when called, so a writer without a clock stamps its rows 0
  // instead.
  row.time = clock ? clock() : 0.0;
  journal.Append(row);
}

// --- Facebook ---

bool JournalFacebook::IsInitialized() const {
  // Even this const query leaves a row, so polling it adds one row per poll.
  writer.Write("isInitialized", {}, initialized ? 1.0 : 0.0);
  return initialized;
}

// Completions are kept in call order. Even once initialized, a further Init waits for the next
// Update to run its own.
void JournalFacebook::Init(std::function<void()> onInitComplete) {
  writer.Write("init");
  initRequested = true;
  if (onInitComplete) pendingCompletions.push_back(std::move(onInitComplete));
}

void JournalFacebook::ActivateApp() { writer.Write("activateApp"); }

void JournalFacebook::LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                                  const AnalyticsParams& parameters) {
  std::optional<double> value;
  if (valueToSum) value = *valueToSum;
  writer.Write("logAppEvent", logEvent, value, ToJson(parameters));
}

void JournalFacebook::Update() {
  if (!initRequested) return;
  // Set before the callbacks run, so one that asks IsInitialized gets true.
  initialized = true;
  std::vector<std::function<void()>> due;
  // A completion may call Init and push to pendingCompletions, which could invalidate a loop over
  // that same vector. Swapping first leaves such additions for the next Update.
  due.swap(pendingCompletions);
  for (auto& completion : due) completion();
}

// --- Firebase ---

void JournalFirebase::SetAnalyticsCollectionEnabled(bool enabled) {
  writer.Write("setAnalyticsCollectionEnabled", {}, enabled ? 1.0 : 0.0);
}

void JournalFirebase::LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) {
  nlohmann::json params = nlohmann::json::object();
  // A repeated name overwrites the earlier value: a = 1 followed by a = 2 is recorded as a = 2.
  for (const FirebaseParameter& p : parameters) params[p.name] = ToJson(p.value);
  writer.Write("logEvent", name, std::nullopt, std::move(params));
}

// --- GameAnalytics ---

void JournalGameAnalytics::Initialize() { writer.Write("initialize"); }

void JournalGameAnalytics::NewProgressionEvent(GAProgressionStatus status, const std::string& progression01) {
  writer.Write("progression", progression01, std::nullopt, {{"status", EnumName(status)}});
}

void JournalGameAnalytics::NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                               const std::string& progression02) {
  writer.Write("progression", progression01, std::nullopt,
               {{"status", EnumName(status)}, {"progression02", progression02}});
}

void JournalGameAnalytics::NewAdEvent(GAAdAction action, GAAdType adType, const std::string& adSdkName,
                                      const std::string& adPlacement) {
  writer.Write("adEvent", EnumName(action), std::nullopt,
               {{"adType", EnumName(adType)}, {"adSdkName", adSdkName}, {"placement", adPlacement}});
}

// --- Amplitude ---

bool IsAmplitudeApiKey(const std::string& key) {
  // The length check also rejects the empty string, for which all_of would return true. Upper case
  // fails too: 31 digits and one 'A' give false.
  return key.size() == 32 &&
         std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void JournalAmplitude::SetLogging(bool enabled) {
  logging = enabled;
  writer.Write("setLogging", {}, enabled ? 1.0 : 0.0);
}

void JournalAmplitude::Init(const std::string& apiKey) {
  const bool accepted = IsAmplitudeApiKey(apiKey);
  // The row goes in before the throw, so a rejected key still leaves an init row, with value 0.
  writer.Write("init", {}, accepted ? 1.0 : 0.0);
  if (!accepted) throw std::invalid_argument("Amplitude: the API key must be 32 lowercase hexadecimal digits");
  if (logging) Log::Info("Amplitude: initialized");
}

void JournalAmplitude::LogEvent(const std::string& eventName) {
  writer.Write("logEvent", eventName);
  if (logging) Log::Info("Amplitude: logged event " + eventName);
}

void JournalAmplitude::LogEvent(const std::string& eventName, const AnalyticsParams& eventProperties) {
  writer.Write("logEvent", eventName, std::nullopt, ToJson(eventProperties));
  if (logging) Log::Info("Amplitude: logged event " + eventName);
}

}  // namespace jig
