// ServicesTestWorld: a headless World with the services object of the app (ads controller,
// wrappers, one adapter set) over a scripted ad network or the simulated one, with an in-memory
// analytics journal, a log capture and a recorder of the ad unit ids raised on OnAddShow.
// Steps are 0.25 s by default: exact in binary, so the back-off delays compare exactly.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "services/ads_controller.h"
#include "shared/analytics_events.h"
#include "services/sdk/ad_network_service.h"
#include "services/sdk/analytics_sdks.h"
#include "services/sdk/scripted_ad_network.h"
#include "services/sdk/simulated_ad_network.h"
#include "services/services_object.h"

namespace jig::test {

inline constexpr const char* kSdkKey =
    "Qz7_kLm2Np4Rt6Vx8Zb0Dc3Fg5Hj9Kl1Mn_Pq2Rs4Tu6Wy8Ab0Cd2Ef4Gh6Ij8Kl0Mn2Op4Qr6St8Uv0Wx2Yz_";
inline constexpr const char* kInterstitialId = "3fa81c09d2e47b56";
inline constexpr const char* kBannerId = "b1c2d3e4f5061728";
inline constexpr const char* kRewardedId = "9e8d7c6b5a493827";
inline constexpr const char* kAmplitudeKey = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

inline ServicesSettings TestServicesSettings() {
  ServicesSettings s;
  s.sdkKey = kSdkKey;
  s.interstitialId = kInterstitialId;
  s.bannerId = kBannerId;
  s.rewardedId = kRewardedId;
  s.amplitudeKey = kAmplitudeKey;
  return s;
}

// Ad unit ids raised on AnalyticsEvents::OnAddShow while it lives.
class AddShowRecorder {
 public:
  AddShowRecorder() {
    AnalyticsEvents::OnAddShow.Add(this, [this](const std::string& id) { ids.push_back(id); });
  }
  ~AddShowRecorder() { AnalyticsEvents::OnAddShow.Remove(this); }
  AddShowRecorder(const AddShowRecorder&) = delete;
  AddShowRecorder& operator=(const AddShowRecorder&) = delete;
  std::vector<std::string> ids;
};

class ServicesTestWorld {
 public:
  static constexpr float kStep = 0.25f;

  enum class Network { Scripted, Simulated };

  explicit ServicesTestWorld(Network kind = Network::Scripted, ServicesSettings settings = TestServicesSettings())
      : world(WorldOptions{.seed = 7}) {
    if (kind == Network::Scripted) {
      scripted = &world.Service<AdNetworkService>().Install(std::make_unique<ScriptedAdNetwork>(world));
    }
    services = CreateServicesObject(world, settings, ServicesConfig{});
    if (kind == Network::Simulated) simulated = FindSimulatedAdNetwork(world);
  }

  void Step(int frames = 1, float dt = kStep) {
    for (int i = 0; i < frames; ++i) world.Step(dt);
  }
  float Now() const { return world.GetTime().time; }
  AdsController& Controller() { return *AdsController::instance.Get(); }
  // Every journal row recorded so far.
  std::vector<JournalRow> Rows() const { return world.FindService<AnalyticsSdks>()->Journal().ReadSince(0); }

  // First frame (adapters subscribe) and the scripted network's initialization.
  void StartScripted() {
    Step();
    scripted->CompleteInitialization();
  }

  LogCapture log;
  World world;
  ScriptedAdNetwork* scripted = nullptr;
  SimulatedAdNetwork* simulated = nullptr;
  SceneObject* services = nullptr;
};

}  // namespace jig::test
