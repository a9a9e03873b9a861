/*
 * Keeps the network's banner in step with two conditions: Show was called, and the BannerSlot is
 * not hidden. Show and the slot's change event both end in FollowSlot, which compares the state
 * now due with the last one sent and calls the network only when they differ. InitializeBannerAds
 * comes before Show, because it creates the banner that Show puts on screen.
 */
#include "services/applovin_banner.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "services/banner_slot.h"
#include "shared/analytics_events.h"
#include "services/sdk/ad_network_service.h"

namespace jig {

void ApplovinBanner::OnDestroy() {
  if (AdNetwork* network = AdNetworkService::NetworkOf(GetWorld())) network->Banner.RemoveAll(this);
  BannerSlot::Of(GetWorld()).OnChanged.Remove(this);
}

void ApplovinBanner::Describe(Inspector& inspector) { inspector.Field("bannerAdUnitId", bannerAdUnitId); }

void ApplovinBanner::InitializeBannerAds() {
  AdNetwork* network = AdNetworkService::NetworkOf(GetWorld());
  if (!network) {
    Log::Error("ApplovinBanner: no ad network is installed");
    return;
  }
  network->CreateBanner(bannerAdUnitId, BannerPosition::BottomCenter);
  network->SetBannerBackgroundColor(bannerAdUnitId, Color{0, 0, 1, 1});

  // A banner that fails or is clicked needs nothing from the game: the network refreshes it.
  AdFormatEvents& events = network->Banner;
  // Old handlers go first, here and on the slot below, so a repeated set-up does not handle an
  // event twice.
  events.RemoveAll(this);
  auto ignore = [](const std::string&, const AdInfo&) {};
  events.OnAdLoadedEvent.Add(this, [this](const std::string&, const AdInfo&) { BannerSlot::Of(GetWorld()).SetFilled(true); });
  events.OnAdLoadFailedEvent.Add(this, [](const std::string&, const AdErrorInfo&) {});
  events.OnAdClickedEvent.Add(this, ignore);
  events.OnAdRevenuePaidEvent.Add(this, ignore);
  events.OnAdExpandedEvent.Add(this, ignore);
  events.OnAdCollapsedEvent.Add(this, ignore);

  BannerSlot& slot = BannerSlot::Of(GetWorld());
  slot.OnChanged.Remove(this);
  slot.OnChanged.Add(this, [this] { FollowSlot(); });
}

void ApplovinBanner::Show() {
  wanted = true;
  FollowSlot();
}

void ApplovinBanner::FollowSlot() {
  AdNetwork* network = AdNetworkService::NetworkOf(GetWorld());
  const bool show = wanted && !BannerSlot::Of(GetWorld()).IsHidden();
  // With no network `onScreen` stays as it was, so a later call can still act. Shown, hidden and
  // shown again raises OnAddShow twice; a slot change that leaves `show` the same raises nothing.
  if (!network || show == onScreen) return;
  onScreen = show;
  if (show) {
    network->ShowBanner(bannerAdUnitId);
    AnalyticsEvents::OnAddShow.Raise(bannerAdUnitId);
  } else {
    network->HideBanner(bannerAdUnitId);
  }
}

}  // namespace jig
