// ApplovinRewarded: keeps one rewarded advert loaded for the ads controller, with the same
// back-off as the interstitial through the delayed call "LoadRewardedAd". When the network says
// the user earned the reward it only logs "Rewarded user: " with amount and label: the caller's
// reward is the callback of AdsController::ShowRewarded.
#pragma once
#include <string>

#include "engine/core/component.h"
#include "services/sdk/ad_network.h"

namespace jig {

class ApplovinRewarded final : public Component {
  JIG_COMPONENT(ApplovinRewarded)
 public:
  void OnCreate() override;
  void OnDestroy() override;
  void Describe(Inspector& inspector) override;

  // Subscribes to the network's rewarded events and loads the first advert.
  void InitializeRewardedAds();
  void LoadRewardedAd();

  int RetryAttempt() const { return retryAttempt; }

  std::string adUnitId;  // replaced by the controller at set-up

 private:
  void OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const AdErrorInfo& errorInfo);
  void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const AdErrorInfo& errorInfo,
                                        const AdInfo& adInfo);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const AdReward& reward, const AdInfo& adInfo);

  int retryAttempt = 0;  // consecutive failed loads
};

}  // namespace jig
