/*
 * Keeps a small state per advert format (unit id, loading, ready, showing) that the game's calls
 * and the test's calls move in turn, while a log notes the calls the game makes. A full run for a
 * rewarded advert is LoadRewardedAd, FinishLoad, ShowRewardedAd, Display, GrantReward, Close; a
 * test step whose flag is not set returns false and raises nothing. Events are raised
 * synchronously, inside the test's own call, so the game's listeners have run by the time it
 * returns.
 */
#include "services/sdk/scripted_ad_network.h"

#include <algorithm>

namespace jig {

void ScriptedAdNetwork::Record(std::string op, std::string adUnitId) {
  calls.push_back({std::move(op), std::move(adUnitId), world.GetTime().time});
}

void ScriptedAdNetwork::SetSdkKey(const std::string& key) {
  sdkKey = key;
  Record("SetSdkKey");
}

void ScriptedAdNetwork::InitializeSdk() { Record("InitializeSdk"); }

void ScriptedAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  State(AdFormat::Banner).adUnitId = adUnitId;
  // The position becomes part of the logged name, so Count("CreateBanner") finds nothing; a test
  // must ask for "CreateBanner:BottomCenter" or "CreateBanner:TopCenter".
  Record(position == BannerPosition::BottomCenter ? "CreateBanner:BottomCenter" : "CreateBanner:TopCenter", adUnitId);
}

void ScriptedAdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
  bannerColors.push_back(color);
  Record("SetBannerBackgroundColor", adUnitId);
}

void ScriptedAdNetwork::ShowBanner(const std::string& adUnitId) { Record("ShowBanner", adUnitId); }
void ScriptedAdNetwork::HideBanner(const std::string& adUnitId) { Record("HideBanner", adUnitId); }

void ScriptedAdNetwork::Load(AdFormat format, const char* op, const std::string& adUnitId) {
  FormatState& s = State(format);
  s.adUnitId = adUnitId;
  s.loading = true;
  Record(op, adUnitId);
}

bool ScriptedAdNetwork::IsReady(AdFormat format, const std::string& adUnitId) const {
  const FormatState& s = State(format);
  return s.ready && s.adUnitId == adUnitId;
}

void ScriptedAdNetwork::Show(AdFormat format, const char* op, const std::string& adUnitId) {
  // Logged before the readiness check, so a show that is refused still counts as a call the game
  // made.
  Record(op, adUnitId);
  FormatState& s = State(format);
  if (!IsReady(format, adUnitId)) return;
  // The loaded advert is spent by showing it: a second show needs a new load and FinishLoad.
  s.ready = false;
  s.showing = true;
}

void ScriptedAdNetwork::LoadInterstitial(const std::string& id) {
  Load(AdFormat::Interstitial, "LoadInterstitial", id);
}
bool ScriptedAdNetwork::IsInterstitialReady(const std::string& id) const { return IsReady(AdFormat::Interstitial, id); }
void ScriptedAdNetwork::ShowInterstitial(const std::string& id) {
  Show(AdFormat::Interstitial, "ShowInterstitial", id);
}
void ScriptedAdNetwork::LoadRewardedAd(const std::string& id) { Load(AdFormat::Rewarded, "LoadRewardedAd", id); }
bool ScriptedAdNetwork::IsRewardedAdReady(const std::string& id) const { return IsReady(AdFormat::Rewarded, id); }
void ScriptedAdNetwork::ShowRewardedAd(const std::string& id) { Show(AdFormat::Rewarded, "ShowRewardedAd", id); }

AdInfo ScriptedAdNetwork::InfoOf(AdFormat format) const { return {State(format).adUnitId, "Scripted", 0.0}; }

void ScriptedAdNetwork::CompleteInitialization() { OnSdkInitializedEvent.Raise(SdkConfiguration{}); }

bool ScriptedAdNetwork::FinishLoad(AdFormat format) {
  FormatState& s = State(format);
  if (!s.loading) return false;
  // The flags change before the event goes out, so a listener may show the advert straight from
  // its callback.
  s.loading = false;
  s.ready = true;
  EventsOf(format).OnAdLoadedEvent.Raise(s.adUnitId, InfoOf(format));
  return true;
}

bool ScriptedAdNetwork::FailLoad(AdFormat format, AdErrorInfo error) {
  FormatState& s = State(format);
  if (!s.loading) return false;
  // Cleared before the event, because a listener that retries at once sets loading again and that
  // new request must survive.
  s.loading = false;
  s.ready = false;
  EventsOf(format).OnAdLoadFailedEvent.Raise(s.adUnitId, error);
  return true;
}

bool ScriptedAdNetwork::Display(AdFormat format) {
  // Leaves the showing flag set, since the reward, the close or a display failure still has to
  // follow.
  if (!State(format).showing) return false;
  EventsOf(format).OnAdDisplayedEvent.Raise(State(format).adUnitId, InfoOf(format));
  return true;
}

bool ScriptedAdNetwork::Close(AdFormat format) {
  FormatState& s = State(format);
  if (!s.showing) return false;
  // The advert is over before listeners hear of it, so a load or show they start from the callback
  // is not undone here.
  s.showing = false;
  EventsOf(format).OnAdHiddenEvent.Raise(s.adUnitId, InfoOf(format));
  return true;
}

bool ScriptedAdNetwork::FailDisplay(AdFormat format, AdErrorInfo error) {
  FormatState& s = State(format);
  if (!s.showing) return false;
  s.showing = false;
  EventsOf(format).OnAdDisplayFailedEvent.Raise(s.adUnitId, error, InfoOf(format));
  return true;
}

bool ScriptedAdNetwork::GrantReward(AdReward reward) {
  const FormatState& s = State(AdFormat::Rewarded);
  // The reward must come before Close, which clears the flag this checks.
  if (!s.showing) return false;
  Rewarded.OnAdReceivedRewardEvent.Raise(s.adUnitId, reward, InfoOf(AdFormat::Rewarded));
  return true;
}

int ScriptedAdNetwork::Count(std::string_view op) const {
  // Compares the whole operation name, not a prefix.
  return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.op == op; }));
}

std::vector<float> ScriptedAdNetwork::TimesOf(std::string_view op) const {
  std::vector<float> out;
  for (const Call& c : calls) {
    if (c.op == op) out.push_back(c.time);
  }
  return out;
}

}  // namespace jig
