// SimulatedAdNetwork: the desktop build's ad network. Loads fill after fillDelaySeconds of game
// time, or fail while fill is off or while failLoads counts interstitial or rewarded loads down
// (the banner only obeys fill and retries by itself). Adverts really show through an AdOverlay,
// and events are delivered in Update(), on the main thread. The driver's `ads` commands call
// SetFill, FailNextLoads and CloseAd. Install it in the World's AdNetworkService.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "services/sdk/ad_network.h"

namespace jig {

class AdOverlay;

struct SimulatedAdNetworkOptions {
  float fillDelaySeconds = 1.0f;     // from a load request to its answer
  bool fill = true;                  // false: every load fails with "No fill"
  int failLoads = 0;                 // this many interstitial or rewarded loads fail first
  float countdownSeconds = 5.0f;     // before the close button of a full-screen advert appears
  float bannerRetrySeconds = 10.0f;  // after a banner load failed
  AdReward reward{"Coins", 300};     // what the rewarded unit grants
};

class SimulatedAdNetwork final : public AdNetwork {
 public:
  static constexpr int kErrorNoFill = 204;
  static constexpr int kErrorSimulatedFailure = -1;
  static constexpr int kErrorDisplayFailed = -23;

  SimulatedAdNetwork(World& world, SimulatedAdNetworkOptions options = {});
  ~SimulatedAdNetwork() override;

  void SetSdkKey(const std::string& sdkKey) override;
  void InitializeSdk() override;
  void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, Color color) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;
  void LoadInterstitial(const std::string& adUnitId) override;
  bool IsInterstitialReady(const std::string& adUnitId) const override;
  void ShowInterstitial(const std::string& adUnitId) override;
  void LoadRewardedAd(const std::string& adUnitId) override;
  bool IsRewardedAdReady(const std::string& adUnitId) const override;
  void ShowRewardedAd(const std::string& adUnitId) override;
  void Update() override;

  // --- run-time controls (the driver's `ads` commands) ---
  void SetFill(bool fill) { options.fill = fill; }
  bool Fill() const { return options.fill; }
  // The next `count` interstitial or rewarded loads fail, whatever the fill setting.
  void FailNextLoads(int count) { options.failLoads = count < 0 ? 0 : count; }
  int LoadsLeftToFail() const { return options.failLoads; }
  // Closes the full-screen advert on screen as its close button would; false when none is up.
  bool CloseAd();

  // --- what is going on ---
  bool IsInitialized() const { return initialized; }
  // The format of the full-screen advert on screen, if any.
  std::optional<AdFormat> ShowingFormat() const;
  // Whole seconds left before the close button appears; 0 once it is there.
  int CountdownSecondsLeft() const;
  bool IsBannerShown() const { return banner.shown; }
  bool IsBannerLoaded() const { return banner.loaded; }
  Color BannerColor() const { return banner.color; }
  const SimulatedAdNetworkOptions& Options() const { return options; }
  // The visible adverts.
  AdOverlay& Overlay() const { return *overlay; }

 private:
  enum class Stage { Idle, Loading, Ready, Showing };
  struct FullScreenState {
    Stage stage = Stage::Idle;
    std::string adUnitId;
    float loadDue = 0;
  };
  struct BannerState {
    std::string adUnitId;
    bool created = false;
    bool shown = false;
    bool loading = false;
    bool loaded = false;
    float loadDue = 0;
    Color color = Color::Clear();
  };

  float Now() const { return world.GetTime().time; }
  FullScreenState& StateOf(AdFormat format) { return format == AdFormat::Rewarded ? rewarded : interstitial; }
  const FullScreenState& StateOf(AdFormat format) const {
    return format == AdFormat::Rewarded ? rewarded : interstitial;
  }
  AdInfo InfoFor(const std::string& adUnitId) const { return {adUnitId, "House", 0.0}; }
  void Load(AdFormat format, const std::string& adUnitId);
  bool IsReady(AdFormat format, const std::string& adUnitId) const;
  void Show(AdFormat format, const std::string& adUnitId);
  void ResolveLoad(AdFormat format);
  void StartBannerLoad();
  void ResolveBannerLoad();
  void UpdateShowing();
  // Events raised by calls wait here for the next Update.
  void Post(std::function<void()> event) { posted.push_back(std::move(event)); }

  World& world;
  SimulatedAdNetworkOptions options;
  std::unique_ptr<AdOverlay> overlay;
  std::vector<std::function<void()>> posted;

  bool initRequested = false;
  bool initialized = false;
  long long initRequestFrame = 0;
  bool initRequestedInFrame = false;

  FullScreenState interstitial;
  FullScreenState rewarded;
  BannerState banner;

  std::optional<AdFormat> showing;
  float countdownEnd = 0;
  bool closeOffered = false;
  bool rewardGranted = false;
};

// The simulated network installed in the world, if that is the one running.
SimulatedAdNetwork* FindSimulatedAdNetwork(World& world);

}  // namespace jig
