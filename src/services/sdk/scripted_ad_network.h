// ScriptedAdNetwork: the ad network tests drive by hand. Every call the game makes is recorded
// with the World's time; nothing happens by itself: the test decides when initialization ends,
// whether a requested load fills or fails, and when a shown advert is displayed, rewarded, closed
// or fails to display. Install it with AdNetworkService::Install before the ads controller wakes.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "services/sdk/ad_network.h"

namespace jig {

class ScriptedAdNetwork final : public AdNetwork {
 public:
  struct Call {
    std::string op;        // the operation's name, e.g. "LoadInterstitial"
    std::string adUnitId;  // empty for calls without one
    float time = 0;        // World time of the call
  };

  explicit ScriptedAdNetwork(World& world) : world(world) {}

  void SetSdkKey(const std::string& key) override;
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

  // --- the test's side ---
  void CompleteInitialization();
  // Answers the format's outstanding load; false (and nothing raised) when none is outstanding.
  bool FinishLoad(AdFormat format);
  bool FailLoad(AdFormat format, AdErrorInfo error = {204, "No fill"});
  // The advert being shown: displayed, closed by the user, failed to display, reward earned.
  // Each returns false when no advert of the format is being shown.
  bool Display(AdFormat format);
  bool Close(AdFormat format);
  bool FailDisplay(AdFormat format, AdErrorInfo error = {-23, "Display failed"});
  bool GrantReward(AdReward reward);

  // --- what the game did ---
  const std::vector<Call>& Calls() const { return calls; }
  int Count(std::string_view op) const;
  // World times of every call of `op`, in order.
  std::vector<float> TimesOf(std::string_view op) const;
  bool IsLoading(AdFormat format) const { return State(format).loading; }
  bool IsShowing(AdFormat format) const { return State(format).showing; }
  const std::string& SdkKey() const { return sdkKey; }
  const std::vector<Color>& BannerColors() const { return bannerColors; }

 private:
  struct FormatState {
    std::string adUnitId;
    bool loading = false;
    bool ready = false;
    bool showing = false;
  };
  void Record(std::string op, std::string adUnitId = {});
  void Load(AdFormat format, const char* op, const std::string& adUnitId);
  bool IsReady(AdFormat format, const std::string& adUnitId) const;
  void Show(AdFormat format, const char* op, const std::string& adUnitId);
  FormatState& State(AdFormat format) { return states[static_cast<int>(format)]; }
  const FormatState& State(AdFormat format) const { return states[static_cast<int>(format)]; }
  AdInfo InfoOf(AdFormat format) const;

  World& world;
  std::vector<Call> calls;
  FormatState states[3];
  std::string sdkKey;
  std::vector<Color> bannerColors;
};

}  // namespace jig
