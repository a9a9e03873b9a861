/*
 * Plays out adverts on the game's own screen, with time supplied by the World and outcomes by the
 * options. A full-screen format goes from Idle to Loading, Ready, Showing and back to Idle; the
 * banner has its own flags and its own retry timer. Requests only set state and due times, and
 * Update carries them forward: initialization, then loads that fell due, then the advert on
 * screen, then the posted events. Results that a request would otherwise report from inside the
 * caller's own call are posted, so the game hears them from Update. One full-screen advert at most
 * is on screen, whatever its format.
 */
#include "services/sdk/simulated_ad_network.h"

#include <cmath>

#include "engine/core/log.h"
#include "services/sdk/ad_network_service.h"
#include "services/sdk/ad_overlay.h"

namespace jig {

SimulatedAdNetwork::SimulatedAdNetwork(World& world, SimulatedAdNetworkOptions opts)
    : world(world), options(std::move(opts)) {
  auto onPictureTap = [this] {
    // A tap counts as a click only while an advert is up, since the format to report is read from
    // the showing value.
    if (!showing) return;
    const FullScreenState& s = StateOf(*showing);
    EventsOf(*showing).OnAdClickedEvent.Raise(s.adUnitId, InfoFor(s.adUnitId));
  };
  overlay = std::make_unique<AdOverlay>(world, AdOverlay::Callbacks{[this] { CloseAd(); }, onPictureTap});
}

// Defined here, where AdOverlay is a complete type, as deleting it through the unique_ptr
// requires.
SimulatedAdNetwork::~SimulatedAdNetwork() = default;

void SimulatedAdNetwork::SetSdkKey(const std::string&) {
  // A real network checks the key with its servers; here any key is taken and none is kept.
}

void SimulatedAdNetwork::InitializeSdk() {
  if (initRequested) return;
  initRequested = true;
  // Remembers when the request came so that Update can hold completion back: a request made during
  // frame 10 completes in frame 11 at the earliest, while one made outside a frame completes at
  // the next Update.
  initRequestFrame = world.GetTime().frameCount;
  initRequestedInFrame = world.InFrame();
}

void SimulatedAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  banner.adUnitId = adUnitId;
  banner.created = true;
  overlay->CreateBanner(position);
}

void SimulatedAdNetwork::SetBannerBackgroundColor(const std::string&, Color color) {
  banner.color = color;
  overlay->SetBannerColor(color);
}

void SimulatedAdNetwork::ShowBanner(const std::string& adUnitId) {
  if (!banner.created || adUnitId != banner.adUnitId) {
    Log::Warning("Ad network: a banner was shown before it was created");
    return;
  }
  banner.shown = true;
  overlay->ShowBanner();
  // Loading starts with the first show, not with creation. Hiding and showing again neither
  // restarts a running load nor repeats a finished one.
  if (!banner.loaded && !banner.loading) StartBannerLoad();
}

void SimulatedAdNetwork::HideBanner(const std::string& adUnitId) {
  if (adUnitId != banner.adUnitId) return;
  // Only visibility changes: a load under way goes on and may fill the banner while it is hidden.
  banner.shown = false;
  overlay->HideBanner();
}

void SimulatedAdNetwork::StartBannerLoad() {
  banner.loading = true;
  banner.loadDue = Now() + options.fillDelaySeconds;
}

void SimulatedAdNetwork::ResolveBannerLoad() {
  if (options.fill) {
    banner.loading = false;
    banner.loaded = true;
    overlay->SetBannerFilled(true);
    Banner.OnAdLoadedEvent.Raise(banner.adUnitId, InfoFor(banner.adUnitId));
    return;
  }
  // Banners refresh by themselves; the game never asks again.
  banner.loadDue = Now() + options.bannerRetrySeconds;
  // The loading flag stays set on no fill, so Update comes back here once the new due time passes,
  // until a fill succeeds.
  Banner.OnAdLoadFailedEvent.Raise(banner.adUnitId, AdErrorInfo{kErrorNoFill, "No fill"});
}

void SimulatedAdNetwork::Load(AdFormat format, const std::string& adUnitId) {
  FullScreenState& s = StateOf(format);
  if (!initialized) {
    // The unit id is captured by value because the caller's string may be gone when the event
    // runs.
    Post([this, format, adUnitId] {
      EventsOf(format).OnAdLoadFailedEvent.Raise(adUnitId,
                                                 AdErrorInfo{kErrorSimulatedFailure, "The SDK is not initialized"});
    });
    return;
  }
  switch (s.stage) {
    case Stage::Loading:
    case Stage::Showing:
      return;  // one advert per format at a time
    case Stage::Ready:
      // An advert already loaded for this unit is announced again without a new delay. A request
      // for a different unit falls through and replaces it.
      if (s.adUnitId == adUnitId) {
        Post([this, format, adUnitId] { EventsOf(format).OnAdLoadedEvent.Raise(adUnitId, InfoFor(adUnitId)); });
        return;
      }
      break;
    case Stage::Idle:
      break;
  }
  s.stage = Stage::Loading;
  s.adUnitId = adUnitId;
  s.loadDue = Now() + options.fillDelaySeconds;
}

void SimulatedAdNetwork::ResolveLoad(AdFormat format) {
  FullScreenState& s = StateOf(format);
  AdErrorInfo error;
  // Forced failures come before the fill option and are shared by both formats: with failLoads at
  // 2, the next two loads to resolve fail, and the third depends on fill.
  if (options.failLoads > 0) {
    --options.failLoads;
    error = {kErrorSimulatedFailure, "Simulated load failure"};
  } else if (!options.fill) {
    error = {kErrorNoFill, "No fill"};
  } else {
    s.stage = Stage::Ready;
    EventsOf(format).OnAdLoadedEvent.Raise(s.adUnitId, InfoFor(s.adUnitId));
    return;
  }
  // Back to Idle before the event, since Load ignores a request while the stage is Loading and a
  // listener's immediate retry would be lost.
  s.stage = Stage::Idle;
  EventsOf(format).OnAdLoadFailedEvent.Raise(s.adUnitId, error);
}

bool SimulatedAdNetwork::IsReady(AdFormat format, const std::string& adUnitId) const {
  const FullScreenState& s = StateOf(format);
  return s.stage == Stage::Ready && s.adUnitId == adUnitId;
}

void SimulatedAdNetwork::Show(AdFormat format, const std::string& adUnitId) {
  FullScreenState& s = StateOf(format);
  // The reason is kept as a bare pointer until the posted event runs, so pass only string literals
  // or other text that lives as long.
  auto failDisplay = [&](const char* why) {
    Post([this, format, adUnitId, why] {
      EventsOf(format).OnAdDisplayFailedEvent.Raise(adUnitId, AdErrorInfo{kErrorDisplayFailed, why}, InfoFor(adUnitId));
    });
  };
  if (!IsReady(format, adUnitId)) {
    Log::Warning(std::string("Ad network: a ") + EnumName(format) + " advert was shown before one was loaded");
    failDisplay("No advert is loaded");
    return;
  }
  // Whatever happens now, this advert is used up.
  s.stage = Stage::Idle;
  if (showing) {
    failDisplay("Another advert is on screen");
    return;
  }
  TexturePtr picture = overlay->NextHousePicture();
  if (!picture) {
    failDisplay("The advert's picture could not be loaded");
    return;
  }
  s.stage = Stage::Showing;
  // Must be set before the overlay call below, because CountdownSecondsLeft returns 0 while
  // nothing is showing.
  showing = format;
  countdownEnd = Now() + options.countdownSeconds;
  closeOffered = false;
  rewardGranted = false;
  overlay->ShowFullScreen(std::move(picture), CountdownSecondsLeft());
  Post([this, format, adUnitId] { EventsOf(format).OnAdDisplayedEvent.Raise(adUnitId, InfoFor(adUnitId)); });
}

void SimulatedAdNetwork::LoadInterstitial(const std::string& id) { Load(AdFormat::Interstitial, id); }
bool SimulatedAdNetwork::IsInterstitialReady(const std::string& id) const {
  return IsReady(AdFormat::Interstitial, id);
}
void SimulatedAdNetwork::ShowInterstitial(const std::string& id) { Show(AdFormat::Interstitial, id); }
void SimulatedAdNetwork::LoadRewardedAd(const std::string& id) { Load(AdFormat::Rewarded, id); }
bool SimulatedAdNetwork::IsRewardedAdReady(const std::string& id) const { return IsReady(AdFormat::Rewarded, id); }
void SimulatedAdNetwork::ShowRewardedAd(const std::string& id) { Show(AdFormat::Rewarded, id); }

bool SimulatedAdNetwork::CloseAd() {
  if (!showing) return false;
  const AdFormat format = *showing;
  FullScreenState& s = StateOf(format);
  // Cleared first, so a second close finds nothing to do and posts no second hidden event. The
  // countdown is not consulted: a close before it ends simply means that no reward is raised.
  showing.reset();
  s.stage = Stage::Idle;
  overlay->HideFullScreen();
  const std::string adUnitId = s.adUnitId;
  Post([this, format, adUnitId] { EventsOf(format).OnAdHiddenEvent.Raise(adUnitId, InfoFor(adUnitId)); });
  return true;
}

std::optional<AdFormat> SimulatedAdNetwork::ShowingFormat() const { return showing; }

int SimulatedAdNetwork::CountdownSecondsLeft() const {
  if (!showing) return 0;
  const float left = countdownEnd - Now();
  // Rounds up so the display reaches 0 only when the time is over: 4.2 seconds left gives 5. The
  // small tolerance absorbs float error, so 3.00005 gives 3 instead of 4.
  return left <= 0 ? 0 : static_cast<int>(std::ceil(left - 1e-4f));
}

void SimulatedAdNetwork::UpdateShowing() {
  if (!showing) return;
  overlay->HandleInput();
  if (!showing) return;  // its close button was tapped
  // Once the close button is offered the countdown work is finished; only input is still handled.
  if (closeOffered) return;
  const int left = CountdownSecondsLeft();
  overlay->SetCountdown(left);
  if (left > 0) return;
  closeOffered = true;
  overlay->OfferClose();
  // The reward is earned when the countdown runs out, not on closing, so it reaches the game
  // before the hidden event.
  if (*showing == AdFormat::Rewarded && !rewardGranted) {
    rewardGranted = true;
    const std::string adUnitId = rewarded.adUnitId;
    Rewarded.OnAdReceivedRewardEvent.Raise(adUnitId, options.reward, InfoFor(adUnitId));
  }
}

void SimulatedAdNetwork::Update() {
  if (initRequested && !initialized && (!initRequestedInFrame || world.GetTime().frameCount > initRequestFrame)) {
    // Set before the event, so that a listener which loads adverts from it is not turned away as
    // uninitialized.
    initialized = true;
    OnSdkInitializedEvent.Raise(SdkConfiguration{});
  }
  const float now = Now();
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    const FullScreenState& s = StateOf(format);
    if (s.stage == Stage::Loading && s.loadDue <= now) ResolveLoad(format);
  }
  if (banner.loading && banner.loadDue <= now) ResolveBannerLoad();
  UpdateShowing();

  // Last, so a close tapped in this frame is reported in this frame. What the listeners cause
  // meanwhile waits for the next one.
  std::vector<std::function<void()>> due;
  // Running the events from a separate list keeps the loop valid when a listener posts more, which
  // could otherwise reallocate the vector being walked.
  due.swap(posted);
  for (auto& event : due) event();
}

SimulatedAdNetwork* FindSimulatedAdNetwork(World& world) {
  // Gives null when the World uses another kind of network, such as the scripted one, so callers
  // must check the result.
  return dynamic_cast<SimulatedAdNetwork*>(AdNetworkService::NetworkOf(world));
}

}  // namespace jig
