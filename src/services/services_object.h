// The services object: the one scene object, made at app start and kept across scene loads, that
// carries the ads controller with its three format wrappers and the one set of analytics adapters.
// Create it before the first scene is loaded, so its adapters subscribe on the first frame ahead of
// any scene component (the level scene reports OnLevelStart on its own first frame):
//   CreateServicesObject(world, settings, {.journalPath = dataDir + "/analytics.db"});
#pragma once
#include <string>

#include "services/sdk/simulated_ad_network.h"

namespace jig {

class World;
class SceneObject;
class Settings;

// The ads and analytics values of the settings file. The SDK key, the ad unit ids and the
// Amplitude key are secrets of the build: they go to the SDKs and nowhere else.
struct ServicesSettings {
  std::string sdkKey;                   // "ads.sdkKey"
  std::string interstitialId;           // "ads.interstitialId"
  std::string bannerId;                 // "ads.bannerId"
  std::string rewardedId;               // "ads.rewardedId"
  std::string amplitudeKey;             // "analytics.amplitudeKey"
  SimulatedAdNetworkOptions simulated;  // "ads.simulated.*"
};

ServicesSettings ReadServicesSettings(const Settings& settings);

struct ServicesConfig {
  std::string objectName = "Services";
  // The analytics journal file ("analytics.db" beside the store); empty keeps it in memory.
  std::string journalPath;
  // Installs the simulated ad network unless the World has a network already (tests put a
  // scripted one in first).
  bool installSimulatedAdNetwork = true;
};

// Makes the services object, or returns the existing one when the World has it already: two
// adapter sets would report every event twice.
SceneObject* CreateServicesObject(World& world, const Settings& settings, const ServicesConfig& config = {});
SceneObject* CreateServicesObject(World& world, const ServicesSettings& settings, const ServicesConfig& config = {});

}  // namespace jig
