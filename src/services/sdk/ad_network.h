// AdNetwork: the ad mediation SDK as the ads controller sees it: an SDK key and initialization,
// one banner, interstitial and rewarded adverts by ad unit id, and per-format events. Events are
// raised on the main thread, never from inside the call that caused them. The run's network is
// installed in the World's AdNetworkService; the desktop build uses SimulatedAdNetwork, tests use
// ScriptedAdNetwork. Listeners add themselves with their own address and remove it when destroyed.
#pragma once
#include <string>

#include "engine/core/event.h"
#include "engine/core/math.h"

namespace jig {

enum class AdFormat { Banner, Interstitial, Rewarded };
const char* EnumName(AdFormat format);

enum class BannerPosition { TopCenter, BottomCenter };

// What the network tells about the advert an event is about.
struct AdInfo {
  std::string adUnitIdentifier;
  std::string networkName;
  double revenue = 0;
};

struct AdErrorInfo {
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

// The network's answer to initialization; the game does not read it.
struct SdkConfiguration {
  bool isSuccessfullyInitialized = true;
};

// One format's events. Every event carries the ad unit id it is about.
struct AdFormatEvents {
  Event<const std::string&, const AdInfo&> OnAdLoadedEvent;
  Event<const std::string&, const AdErrorInfo&> OnAdLoadFailedEvent;
  Event<const std::string&, const AdInfo&> OnAdDisplayedEvent;
  Event<const std::string&, const AdErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
  Event<const std::string&, const AdInfo&> OnAdClickedEvent;
  Event<const std::string&, const AdInfo&> OnAdHiddenEvent;
  Event<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
  // Banner only.
  Event<const std::string&, const AdInfo&> OnAdExpandedEvent;
  Event<const std::string&, const AdInfo&> OnAdCollapsedEvent;
  // Rewarded only: the user watched long enough to earn the reward.
  Event<const std::string&, const AdReward&, const AdInfo&> OnAdReceivedRewardEvent;

  // Drops every listener added with `owner`.
  void RemoveAll(const void* owner);
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  // Initializes without a list of ad units; OnSdkInitializedEvent follows.
  virtual void InitializeSdk() = 0;

  virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  // Takes the banner off screen until the next ShowBanner; it keeps loading meanwhile.
  virtual void HideBanner(const std::string& adUnitId) = 0;

  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
  virtual void ShowInterstitial(const std::string& adUnitId) = 0;

  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
  virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

  // Called by the AdNetworkService once per frame, after the components' updates: a network
  // delivers what fell due here.
  virtual void Update() {}

  Event<const SdkConfiguration&> OnSdkInitializedEvent;
  AdFormatEvents Banner;
  AdFormatEvents Interstitial;
  AdFormatEvents Rewarded;

  AdFormatEvents& EventsOf(AdFormat format);
};

}  // namespace jig
