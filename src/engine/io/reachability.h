// Reachability: whether the device can reach the network, and how.
// DetectReachability() asks the OS for its interfaces; a desktop cannot tell mobile data from a
// local network, so any live non-loopback interface with an address counts as a local network.
// The `Reachability` service adds an override (settings, the driver's `net none|mobile|local`)
// that the game's connectivity checks read through Current().
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace jig {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

const char* NetworkReachabilityName(NetworkReachability reachability);
// "none", "mobile" or "local"; anything else is nullopt.
std::optional<NetworkReachability> ParseReachability(std::string_view word);

// What the rule looks at for one interface address.
struct InterfaceAddress {
  std::string name;
  bool up = false;
  bool loopback = false;
  bool hasIpAddress = false;  // an IPv4 or IPv6 address (not a link-layer one)
};

NetworkReachability ReachabilityFromInterfaces(std::span<const InterfaceAddress> interfaces);
NetworkReachability DetectReachability();

class Reachability {
 public:
  void SetOverride(std::optional<NetworkReachability> value) { overrideValue = value; }
  std::optional<NetworkReachability> Override() const { return overrideValue; }
  // The override when set, else what the OS says right now.
  NetworkReachability Current() const;

 private:
  std::optional<NetworkReachability> overrideValue;
};

}  // namespace jig
