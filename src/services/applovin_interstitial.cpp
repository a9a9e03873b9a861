/*
 * Turns the network's interstitial events into load requests, so that each outcome leads to the
 * next advert. Set-up subscribes and asks for the first load; the handlers then keep the cycle
 * going, either at once or through a delayed call. The load handlers share retryAttempt, which
 * sets the length of that delay.
 */
#include "services/applovin_interstitial.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "services/sdk/ad_network_service.h"

namespace jig {

// Attempt 3 gives 2^3 = 8 seconds; attempt 9 is capped to 2^6 = 64. The rewarded adverts use this
// function too.
float RetryDelaySeconds(int retryAttempt) {
  const double delay = std::pow(2.0, std::min(6, retryAttempt));
  return static_cast<float>(delay);
}

void ApplovinInterstitial::OnCreate() {
  // CallLater names the load by this string, so it must match the one used after a failed load.
  RegisterCall("LoadInterstitial", [this] { LoadInterstitial(); });
}

void ApplovinInterstitial::OnDestroy() {
  // The listeners captured this and must be gone before the component is.
  if (AdNetwork* network = AdNetworkService::NetworkOf(GetWorld())) network->Interstitial.RemoveAll(this);
}

void ApplovinInterstitial::Describe(Inspector& inspector) {
  inspector.Field("adUnitId", adUnitId);
  inspector.ReadOnly("retryAttempt", retryAttempt);
}

void ApplovinInterstitial::InitializeInterstitialAds() {
  AdNetwork* network = AdNetworkService::NetworkOf(GetWorld());
  if (!network) {
    Log::Error("ApplovinInterstitial: no ad network is installed");
    return;
  }
  AdFormatEvents& events = network->Interstitial;
  events.RemoveAll(this);  // set up twice, still answered once
  events.OnAdLoadedEvent.Add(
      this, [this](const std::string& id, const AdInfo& info) { OnInterstitialLoadedEvent(id, info); });
  events.OnAdLoadFailedEvent.Add(
      this, [this](const std::string& id, const AdErrorInfo& error) { OnInterstitialLoadFailedEvent(id, error); });
  events.OnAdDisplayedEvent.Add(
      this, [this](const std::string& id, const AdInfo& info) { OnInterstitialDisplayedEvent(id, info); });
  events.OnAdClickedEvent.Add(
      this, [this](const std::string& id, const AdInfo& info) { OnInterstitialClickedEvent(id, info); });
  events.OnAdHiddenEvent.Add(
      this, [this](const std::string& id, const AdInfo& info) { OnInterstitialHiddenEvent(id, info); });
  events.OnAdDisplayFailedEvent.Add(this, [this](const std::string& id, const AdErrorInfo& error, const AdInfo& info) {
    OnInterstitialAdFailedToDisplayEvent(id, error, info);
  });
  // Comes last, so that the handlers are in place for the result of this load.
  LoadInterstitial();
}

void ApplovinInterstitial::LoadInterstitial() {
  // Without a network the request is dropped without a log line, and no event follows to start
  // another.
  if (AdNetwork* network = AdNetworkService::NetworkOf(GetWorld())) network->LoadInterstitial(adUnitId);
}

// After a fill, the next failure waits 2 seconds again, however long the last wait was.
void ApplovinInterstitial::OnInterstitialLoadedEvent(const std::string&, const AdInfo&) { retryAttempt = 0; }

void ApplovinInterstitial::OnInterstitialLoadFailedEvent(const std::string&, const AdErrorInfo&) {
  // Counted before the delay is worked out, so the first failure waits 2^1 = 2 seconds rather than
  // 1.
  ++retryAttempt;
  CallLater("LoadInterstitial", RetryDelaySeconds(retryAttempt));
}

void ApplovinInterstitial::OnInterstitialDisplayedEvent(const std::string&, const AdInfo&) {}

void ApplovinInterstitial::OnInterstitialClickedEvent(const std::string&, const AdInfo&) {}

// The replacement is requested when the advert closes, not when it appears.
void ApplovinInterstitial::OnInterstitialHiddenEvent(const std::string&, const AdInfo&) { LoadInterstitial(); }

// This is not a failed load, so retryAttempt stays as it is; waiting begins only if the new load
// fails as well.
void ApplovinInterstitial::OnInterstitialAdFailedToDisplayEvent(const std::string&, const AdErrorInfo&, const AdInfo&) {
  LoadInterstitial();
}

}  // namespace jig
