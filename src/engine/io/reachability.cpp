/*
 * Answers what kind of network the device can reach, from a forced value, a detector function or a
 * list of network interfaces, and converts the answer to and from text.
 */
#include "engine/io/reachability.h"

namespace jig {

const char* NetworkReachabilityName(NetworkReachability reachability) {
  switch (reachability) {
    case NetworkReachability::NotReachable:
      return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork:
      return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork:
      return "ReachableViaLocalAreaNetwork";
  }
  // Reached only by a value outside the enumerators.
  return "NotReachable";
}

std::optional<NetworkReachability> ParseReachability(std::string_view word) {
  if (word == "none") return NetworkReachability::NotReachable;
  if (word == "mobile") return NetworkReachability::ReachableViaCarrierDataNetwork;
  if (word == "local") return NetworkReachability::ReachableViaLocalAreaNetwork;
  return std::nullopt;
}

// One interface that meets all three conditions is enough. The carrier value never comes from
// here, and an empty list gives NotReachable.
NetworkReachability ReachabilityFromInterfaces(std::span<const InterfaceAddress> interfaces) {
  for (const InterfaceAddress& entry : interfaces) {
    if (entry.up && !entry.loopback && entry.hasIpAddress) return NetworkReachability::ReachableViaLocalAreaNetwork;
  }
  return NetworkReachability::NotReachable;
}

// The override wins, and `detect` is then not called.
NetworkReachability Reachability::Current() const { 
  if (overrideValue) return *overrideValue;
  return detect ? detect() : NetworkReachability::NotReachable;
}

}  // namespace jig
