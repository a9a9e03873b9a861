// AdNetworkService: the World's ad mediation SDK. The app installs the simulated network at
// start-up and tests install a scripted one; the ads controller and its format wrappers reach it
// with AdNetworkService::NetworkOf(world), which is null until one is installed. The network gets
// its Update() once per frame after the components, so its events never arrive before the
// listeners created in the same frame have had their first frame.
#pragma once
#include <memory>

#include "engine/core/world.h"
#include "engine/core/world_service.h"
#include "services/sdk/ad_network.h"

namespace jig {

class AdNetworkService final : public WorldService {
 public:
  explicit AdNetworkService(World& world) : WorldService(world) {}

  static AdNetwork* NetworkOf(World& world) {
    AdNetworkService* service = world.FindService<AdNetworkService>();
    return service ? service->Network() : nullptr;
  }

  // Replaces the network; returns the installed one.
  template <typename T>
  T& Install(std::unique_ptr<T> installed) {
    T& ref = *installed;
    network = std::move(installed);
    return ref;
  }
  AdNetwork* Network() const { return network.get(); }

  void LateUpdate() override {
    if (network) network->Update();
  }

 private:
  std::unique_ptr<AdNetwork> network;
};

}  // namespace jig
