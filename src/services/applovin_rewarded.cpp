/*
 * Answers the network's rewarded events with load requests, so that a used or failed advert leads
 * to another. Set-up subscribes before it asks for the first load, and from then on the handlers
 * drive the cycle. A failed load comes back through the named call registered at creation, while
 * closing or failing to display loads directly. The reward event takes no part in loading.
 */
#include "services/applovin_rewarded.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "services/applovin_interstitial.h"
#include "services/sdk/ad_network_service.h"

namespace jig {

void ApplovinRewarded::OnCreate() {
  // The name must be the same string that OnRewardedAdLoadFailedEvent gives to CallLater, or the
  // retry would not find this load.
  RegisterCall("LoadRewardedAd", [this] { LoadRewardedAd(); });
}

void ApplovinRewarded::OnDestroy() {
  // Removes the listeners that captured this, which must not be called once the component is gone.
  if (AdNetwork* network = AdNetworkService::NetworkOf(GetWorld())) network->Rewarded.RemoveAll(this);
}

void ApplovinRewarded::Describe(Inspector& inspector) {
  inspector.Field("adUnitId", adUnitId);
  inspector.ReadOnly("retryAttempt", retryAttempt);
}

void ApplovinRewarded::InitializeRewardedAds() {
  AdNetwork* network = AdNetworkService::NetworkOf(GetWorld());
  if (!network) {
    Log::Error("ApplovinRewarded: no ad network is installed");
    return;
  }
  AdFormatEvents& events = network->Rewarded;
  events.RemoveAll(this);  // set up twice, still answered once
  events.OnAdLoadedEvent.Add(this,
                             [this](const std::string& id, const AdInfo& info) { OnRewardedAdLoadedEvent(id, info); });
  events.OnAdLoadFailedEvent.Add(
      this, [this](const std::string& id, const AdErrorInfo& error) { OnRewardedAdLoadFailedEvent(id, error); });
  events.OnAdDisplayedEvent.Add(
      this, [this](const std::string& id, const AdInfo& info) { OnRewardedAdDisplayedEvent(id, info); });
  events.OnAdClickedEvent.Add(
      this, [this](const std::string& id, const AdInfo& info) { OnRewardedAdClickedEvent(id, info); });
  events.OnAdRevenuePaidEvent.Add(
      this, [this](const std::string& id, const AdInfo& info) { OnRewardedAdRevenuePaidEvent(id, info); });
  events.OnAdHiddenEvent.Add(this,
                             [this](const std::string& id, const AdInfo& info) { OnRewardedAdHiddenEvent(id, info); });
  events.OnAdDisplayFailedEvent.Add(this, [this](const std::string& id, const AdErrorInfo& error, const AdInfo& info) {
    OnRewardedAdFailedToDisplayEvent(id, error, info);
  });
  events.OnAdReceivedRewardEvent.Add(this, [this](const std::string& id, const AdReward& reward, const AdInfo& info) {
    OnRewardedAdReceivedRewardEvent(id, reward, info);
  });
  // Requested only after subscribing, so that neither a fill nor a failure of this first load goes
  // unanswered.
  LoadRewardedAd();
}

void ApplovinRewarded::LoadRewardedAd() {
  // With no network this does nothing, and since no event follows, no retry is scheduled either.
  if (AdNetwork* network = AdNetworkService::NetworkOf(GetWorld())) network->LoadRewardedAd(adUnitId);
}

// Ends the run of failures, so the next one starts again from the shortest wait.
void ApplovinRewarded::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) { retryAttempt = 0; }

void ApplovinRewarded::OnRewardedAdLoadFailedEvent(const std::string&, const AdErrorInfo&) {
  ++retryAttempt;
  // The count already includes this failure: the first waits 2 seconds, the fourth 16. The count
  // is this component's own, so interstitial failures do not lengthen the wait here.
  CallLater("LoadRewardedAd", RetryDelaySeconds(retryAttempt));
}

void ApplovinRewarded::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {}

void ApplovinRewarded::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {}

void ApplovinRewarded::OnRewardedAdRevenuePaidEvent(const std::string&, const AdInfo&) {}

// Reloading hangs on the closing of the advert and not on the reward, so an advert closed before
// the reward was earned is replaced too.
void ApplovinRewarded::OnRewardedAdHiddenEvent(const std::string&, const AdInfo&) { LoadRewardedAd(); }

// Loads at once and leaves retryAttempt alone, because only failed loads count towards the wait.
void ApplovinRewarded::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdErrorInfo&, const AdInfo&) {
  LoadRewardedAd();
}

void ApplovinRewarded::OnRewardedAdReceivedRewardEvent(const std::string&, const AdReward& reward, const AdInfo&) {
  // An amount of 10 with the label "coins" is logged as "Rewarded user: 10 coins".
  Log::Info("Rewarded user: " + std::to_string(reward.amount) + " " + reward.label);
}

}  // namespace jig
