/*
 * Turns the driver's text commands into calls on services found in the World. RunAdsCommand looks
 * up the simulated network first, so without one even an unknown verb gets that failure, and it
 * checks an argument before changing anything.
 */
#include "services/services_driver.h"

#include <charconv>

#include "engine/core/world.h"
#include "services/sdk/analytics_sdks.h"
#include "services/sdk/simulated_ad_network.h"

namespace jig {

nlohmann::json AnalyticsRowsSinceLastCall(World& world) { return AnalyticsSdks::Of(world).RowsSinceLastCall(); }

Result<void> RunAdsCommand(World& world, const std::string& verb, const std::string& argument) {
  SimulatedAdNetwork* network = FindSimulatedAdNetwork(world);
  if (!network) return Failure{"the simulated ad network is not running"};
  if (verb == "fill") {
    if (argument != "on" && argument != "off") return Failure{"ads fill: on or off"};
    network->SetFill(argument == "on");
    return {};
  }
  if (verb == "fail") {
    int count = 0;
    const char* end = argument.data() + argument.size();
    const auto [ptr, ec] = std::from_chars(argument.data(), end, count);
    // from_chars stops at the first character it can't use, so "3x" leaves ptr short of end; a
    // number too large for int sets ec, and "-1" parses but fails the range test.
    if (argument.empty() || ec != std::errc() || ptr != end || count < 0) {
      return Failure{"ads fail: N must be a whole number >= 0"};
    }
    network->FailNextLoads(count);
    return {};
  }
  if (verb == "close") {
    if (!argument.empty()) return Failure{"ads close takes no argument"};
    network->CloseAd();
    return {};
  }
  return Failure{"unknown ads command: " + verb};
}

}  // namespace jig
