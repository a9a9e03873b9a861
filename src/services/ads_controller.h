// AdsController: the one place through which both games show adverts, reached through the static
// `instance`. At creation it initializes the ad network once per run (a second controller removes
// itself and leaves the first in place); when the network is ready it sets up the interstitial,
// banner and rewarded wrappers in that order and shows the banner. Every advert shown is reported
// with AnalyticsEvents::OnAddShow. It must live on an object that outlives scene loads.
#pragma once
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "services/applovin_banner.h"
#include "services/applovin_interstitial.h"
#include "services/applovin_rewarded.h"
#include "services/sdk/ad_network.h"

namespace jig {

class AdsController final : public Component {
  JIG_COMPONENT(AdsController)
 public:
  // The live controller; null before the first one wakes and after it is destroyed.
  static Ref<AdsController> instance;

  void OnCreate() override;
  void OnDestroy() override;
  void Describe(Inspector& inspector) override;

  // Shows the loaded interstitial; nothing at all when none is loaded.
  void ShowInterstitial();
  // Shows the loaded rewarded advert and runs `callback` before returning; when none is loaded
  // nothing happens and the callback never runs.
  void ShowRewarded(std::function<void()> callback);
  // Whether a rewarded advert is loaded, so that ShowRewarded would show it now.
  bool IsRewardedReady() const;
  // Shows the banner; the controller calls it once after set-up.
  void ShowBanner();

  // The mediation SDK key, a secret setting: set before the object wakes, never shown or logged.
  void SetSdkKey(std::string key) { sdkKey = std::move(key); }

  std::string InterstitialID;
  std::string BannerID;
  std::string RewardedID;
  Ref<ApplovinInterstitial> interstitial;
  Ref<ApplovinBanner> banner;
  Ref<ApplovinRewarded> rewarded;

 private:
  void InitializeAds();

  std::string sdkKey;
};

}  // namespace jig
