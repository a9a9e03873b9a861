// ApplovinInterstitial: keeps one interstitial advert loaded for the ads controller. After the
// controller's set-up it loads the first advert; a failed load is retried by the delayed call
// "LoadInterstitial" after 2, 4, 8, 16, 32, then 64 seconds for ever (a load that fills resets
// the count); an advert closed by the user or failing to display is replaced at once.
#pragma once
#include <string>

#include "engine/core/component.h"
#include "services/sdk/ad_network.h"

namespace jig {

class ApplovinInterstitial final : public Component {
  JIG_COMPONENT(ApplovinInterstitial)
 public:
  void OnCreate() override;
  void OnDestroy() override;
  void Describe(Inspector& inspector) override;

  // Subscribes to the network's interstitial events and loads the first advert.
  void InitializeInterstitialAds();
  void LoadInterstitial();

  int RetryAttempt() const { return retryAttempt; }

  std::string adUnitId;  // replaced by the controller at set-up

 private:
  void OnInterstitialLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const AdErrorInfo& errorInfo);
  void OnInterstitialDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnInterstitialClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnInterstitialHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const AdErrorInfo& errorInfo,
                                            const AdInfo& adInfo);

  int retryAttempt = 0;  // consecutive failed loads
};

// The wait before reloading after `retryAttempt` consecutive failures: 2^min(6, retryAttempt) s.
float RetryDelaySeconds(int retryAttempt);

}  // namespace jig
