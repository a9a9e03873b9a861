/*
 * Turns the settings file into plain values and builds from them the one scene object that carries
 * the ads controller, its format wrappers and the analytics adapters. The Settings overload only
 * reads the values and hands them to the other overload, which looks for a live object first, then
 * prepares the World's ad network and analytics SDKs, and last adds and fills the components. The
 * network and the journal are set up before any component exists, so they are in place when the
 * components wake.
 */
#include "services/services_object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/settings.h"
#include "services/ads_controller.h"
#include "services/amplitude_analytics.h"
#include "services/applovin_banner.h"
#include "services/applovin_interstitial.h"
#include "services/applovin_rewarded.h"
#include "services/facebook_analytics.h"
#include "services/fireb_analytics.h"
#include "services/firebase_init.h"
#include "services/ga_analytics.h"
#include "services/sdk/ad_network_service.h"
#include "services/sdk/analytics_sdks.h"

namespace jig {

ServicesSettings ReadServicesSettings(const Settings& settings) {
  ServicesSettings s;
  s.sdkKey = settings.GetString("ads.sdkKey");
  s.interstitialId = settings.GetString("ads.interstitialId");
  s.bannerId = settings.GetString("ads.bannerId");
  s.rewardedId = settings.GetString("ads.rewardedId");
  s.amplitudeKey = settings.GetString("analytics.amplitudeKey");

  // The struct's own initial values serve as the defaults, so a key that is absent from the file
  // leaves that option as SimulatedAdNetworkOptions declares it.
  SimulatedAdNetworkOptions& sim = s.simulated;
  sim.fillDelaySeconds = settings.GetFloat("ads.simulated.fillDelaySeconds", sim.fillDelaySeconds);
  sim.fill = settings.GetBool("ads.simulated.fill", sim.fill);
  // A negative count is raised to 0: -2 becomes 0, while 3 stays 3.
  sim.failLoads = std::max(0, settings.GetInt("ads.simulated.failLoads", sim.failLoads));
  sim.countdownSeconds = settings.GetFloat("ads.simulated.countdownSeconds", sim.countdownSeconds);
  sim.bannerRetrySeconds = settings.GetFloat("ads.simulated.bannerRetrySeconds", sim.bannerRetrySeconds);
  sim.reward.label = settings.GetString("ads.simulated.rewardLabel", sim.reward.label);
  sim.reward.amount = settings.GetInt("ads.simulated.rewardAmount", sim.reward.amount);
  return s;
}

SceneObject* CreateServicesObject(World& world, const Settings& settings, const ServicesConfig& config) {
  return CreateServicesObject(world, ReadServicesSettings(settings), config);
}

SceneObject* CreateServicesObject(World& world, const ServicesSettings& settings, const ServicesConfig& config) {
  // The controller's instance is shared by the whole process, so it counts only if it belongs to
  // this World and is not already being destroyed. When it is reused, the settings and config
  // passed in have no effect, the journal path included.
  if (AdsController* live = AdsController::instance.Get();
      live && &live->GetWorld() == &world && !live->Object().IsDestroyPending()) {
    return &live->Object();
  }

  AdNetworkService& ads = world.Service<AdNetworkService>();
  // A network installed earlier is kept, and the simulated options are then not used.
  if (!ads.Network() && config.installSimulatedAdNetwork) {
    ads.Install(std::make_unique<SimulatedAdNetwork>(world, settings.simulated));
  }
  AnalyticsSdks& analytics = AnalyticsSdks::Of(world);
  if (!config.journalPath.empty()) analytics.OpenJournal(config.journalPath);

  // Built asleep, so every value is in place before the first component wakes; then woken in
  // component order: the controller first, the adapters in the order they report events.
  SceneObject* object = world.CreateObject(config.objectName);
  object->SetActive(false);
  world.DontDestroyOnLoad(object);

  auto* controller = object->AddComponent<AdsController>();
  auto* interstitial = object->AddComponent<ApplovinInterstitial>();
  auto* banner = object->AddComponent<ApplovinBanner>();
  auto* rewarded = object->AddComponent<ApplovinRewarded>();
  object->AddComponent<Facebook_Analytics>();
  object->AddComponent<FireB_Analytics>();
  object->AddComponent<GA_Analytics>();
  auto* amplitude = object->AddComponent<AmplitudeAnalytics>();
  object->AddComponent<Firebase_Init>();

  // The same ids go to the controller and to the wrappers, so a new ad unit has to be set in both.
  controller->SetSdkKey(settings.sdkKey);
  controller->InterstitialID = settings.interstitialId;
  controller->BannerID = settings.bannerId;
  controller->RewardedID = settings.rewardedId;
  controller->interstitial = interstitial;
  controller->banner = banner;
  controller->rewarded = rewarded;
  interstitial->adUnitId = settings.interstitialId;
  banner->bannerAdUnitId = settings.bannerId;
  rewarded->adUnitId = settings.rewardedId;
  amplitude->app_key = settings.amplitudeKey;

  object->SetActive(true);
  return object;
}

}  // namespace jig
