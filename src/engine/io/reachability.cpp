/*
 * Turns the system's interface list into a reachability value and maps those values to and from
 * text. DetectReachability() copies the list into plain records, and ReachabilityFromInterfaces()
 * applies the rule to them without touching the system. Current() skips both when an override is
 * set; otherwise it queries the interfaces anew at each call.
 */
#include "engine/io/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <vector>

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
  return "NotReachable";
}

// Matching is exact and case-sensitive, and these words differ from the names
// NetworkReachabilityName() returns.
std::optional<NetworkReachability> ParseReachability(std::string_view word) {
  if (word == "none") return NetworkReachability::NotReachable;
  if (word == "mobile") return NetworkReachability::ReachableViaCarrierDataNetwork;
  if (word == "local") return NetworkReachability::ReachableViaLocalAreaNetwork;
  return std::nullopt;
}

NetworkReachability ReachabilityFromInterfaces(std::span<const InterfaceAddress> interfaces) {
  for (const InterfaceAddress& entry : interfaces) {
    if (entry.up && !entry.loopback && entry.hasIpAddress) return NetworkReachability::ReachableViaLocalAreaNetwork;
  }
  return NetworkReachability::NotReachable;
}

NetworkReachability DetectReachability() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  std::vector<InterfaceAddress> interfaces;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    // An entry may have no address. An adapter can also appear once per address, so one that is up
    // with only a link-layer entry does not count as connected.
    const int family = entry->ifa_addr != nullptr ? entry->ifa_addr->sa_family : AF_UNSPEC;
    interfaces.push_back({entry->ifa_name != nullptr ? entry->ifa_name : "", (entry->ifa_flags & IFF_UP) != 0,
                          (entry->ifa_flags & IFF_LOOPBACK) != 0, family == AF_INET || family == AF_INET6});
  }
  freeifaddrs(list);
  return ReachabilityFromInterfaces(interfaces);
}

NetworkReachability Reachability::Current() const { return overrideValue ? *overrideValue : DetectReachability(); }

}  // namespace jig
