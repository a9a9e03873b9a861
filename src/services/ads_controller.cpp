/*
 * Starts the ad network and turns the games' requests into network calls. The network is looked up
 * through AdNetworkService at each use rather than kept, so a request made without one does
 * nothing. Control runs from OnCreate, which claims `instance`, to InitializeAds once the network
 * reports that it is initialized, and from there to the wrappers. Interstitials and rewarded
 * adverts are shown by unit id directly on the network, while the banner goes through its wrapper
 * when one is set.
 */
#include "services/ads_controller.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "shared/analytics_events.h"
#include "services/sdk/ad_network_service.h"

namespace jig {

Ref<AdsController> AdsController::instance;

void AdsController::OnCreate() {
  AdsController* live = instance.Get();
  // A controller already marked for destruction does not count as live, so a new one can take over
  // `instance` while the old one waits to go.
  if (live && live != this && !live->Object().IsDestroyPending()) {
    // A scene holding a controller was loaded again: the first one stays in charge.
    if (GetWorld().InFrame()) {
      GetWorld().Destroy(this);
    } else {
      // Outside a frame Destroy would free this component while it is still being woken.
      RegisterCall("RemoveDuplicate", [this] { GetWorld().Destroy(this); });
      CallLater("RemoveDuplicate", 0.0f);
    }
    return;
  }
  instance = this;
  AdNetwork* network = AdNetworkService::NetworkOf(GetWorld());
  if (!network) {
    Log::Error("AdsController: no ad network is installed; no adverts this run");
    return;
  }
  // Subscribed before InitializeSdk, so that an event raised during that call is not missed.
  network->OnSdkInitializedEvent.Add(this, [this](const SdkConfiguration&) { InitializeAds(); });
  network->SetSdkKey(sdkKey);
  network->InitializeSdk();
}

void AdsController::OnDestroy() {
  // A duplicate that removes itself must not clear the reference to the controller still in
  // charge.
  if (instance.Get() == this) instance = nullptr;
  if (AdNetwork* network = AdNetworkService::NetworkOf(GetWorld())) network->OnSdkInitializedEvent.Remove(this);
}

void AdsController::Describe(Inspector& inspector) {
  inspector.Field("InterstitialID", InterstitialID);
  inspector.Field("BannerID", BannerID);
  inspector.Field("RewardedID", RewardedID);
  inspector.Field("interstitial", interstitial);
  inspector.Field("banner", banner);
  inspector.Field("rewarded", rewarded);
}

void AdsController::InitializeAds() {
  // The wrappers need their ids before the set-up calls below, which work with them.
  if (interstitial) {
    interstitial->adUnitId = InterstitialID;
  }
  if (banner) banner->bannerAdUnitId = BannerID;
  if (rewarded) rewarded->adUnitId = RewardedID;

  if (interstitial) {
    interstitial->InitializeInterstitialAds();
  } else {
    Log::Error("AdsController: no interstitial wrapper is set");
  }
  if (banner) {
    banner->InitializeBannerAds();
  } else {
    Log::Error("AdsController: no banner wrapper is set");
  }
  if (rewarded) {
    rewarded->InitializeRewardedAds();
  } else {
    Log::Error("AdsController: no rewarded wrapper is set");
  }
  ShowBanner();
}

void AdsController::ShowInterstitial() {
  AdNetwork* network = AdNetworkService::NetworkOf(GetWorld());
  if (!network || !network->IsInterstitialReady(InterstitialID)) return;
  AnalyticsEvents::OnAddShow.Raise(InterstitialID);
  network->ShowInterstitial(InterstitialID);
}

bool AdsController::IsRewardedReady() const {
  const AdNetwork* network = AdNetworkService::NetworkOf(GetWorld());
  return network && network->IsRewardedAdReady(RewardedID);
}

void AdsController::ShowRewarded(std::function<void()> callback) {
  AdNetwork* network = AdNetworkService::NetworkOf(GetWorld());
  // Covers a missing network too, since IsRewardedReady is then false; `network` is therefore not
  // null below.
  if (!IsRewardedReady()) return;
  network->ShowRewardedAd(RewardedID);
  AnalyticsEvents::OnAddShow.Raise(RewardedID);
  if (callback) callback();
}

void AdsController::ShowBanner() {
  AdNetwork* network = AdNetworkService::NetworkOf(GetWorld());
  if (!network) return;
  if (banner) {
    banner->Show();  // reported as it goes on screen
    return;
  }
  // With no wrapper nothing follows the BannerSlot, so each call shows and reports the banner
  // directly.
  network->ShowBanner(BannerID);
  AnalyticsEvents::OnAddShow.Raise(BannerID);
}

}  // namespace jig
