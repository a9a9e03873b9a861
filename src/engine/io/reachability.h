// Reachability: whether the device can reach the network, and how.
// The platform's Device detects it (a desktop asks the OS for its interfaces and, unable to tell
// mobile data from a local network, reads any live non-loopback interface with an address as a
// local network: ReachabilityFromInterfaces). The `Reachability` service adds an override
// (settings, the driver's `net none|mobile|local`) that the game's connectivity checks read
// through Current().
#pragma once
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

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

class Reachability {
 public:
  using Detector = std::function<NetworkReachability()>;
  // Without a detector (a test world) the network reads as not reachable unless overridden.
  explicit Reachability(Detector detect = {}) : detect(std::move(detect)) {}

  void SetOverride(std::optional<NetworkReachability> value) { overrideValue = value; }
  std::optional<NetworkReachability> Override() const { return overrideValue; }
  // The override when set, else what the device says right now.
  NetworkReachability Current() const;

 private:
  Detector detect;
  std::optional<NetworkReachability> overrideValue;
};

}  // namespace jig
