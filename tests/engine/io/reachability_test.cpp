/*
 * Checks how a list of network interfaces, a driver word or an override turns into a reachability
 * value. The first two tests call free functions on fixed input, and the last drives a
 * Reachability object whose detector is a counting lambda. No real network interface is needed for
 * the expected values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/io/reachability.h"

namespace jig {
namespace {

TEST(IoReachability, OnlyALiveNonLoopbackInterfaceWithAnAddressCountsAsLocalNetwork) {
  using R = NetworkReachability;
  // After the name, the flags stand for up, loopback and having a usable address. Each sample
  // other than cableUp fails exactly one of the three conditions, so a dropped check shows up in
  // its own row.
  const InterfaceAddress loopback{"lo", true, true, true};
  const InterfaceAddress cableUp{"eth0", true, false, true};
  const InterfaceAddress cableDown{"eth0", false, false, true};
  const InterfaceAddress linkLayerOnly{"wlan0", true, false, false};
  struct Case {
    const char* name;
    std::vector<InterfaceAddress> interfaces;
    R expected;
  };
  const Case cases[] = {
      {"no interfaces", {}, R::NotReachable},
      {"loopback only", {loopback}, R::NotReachable},
      {"cable down", {loopback, cableDown}, R::NotReachable},
      {"link-layer address only", {loopback, linkLayerOnly}, R::NotReachable},
      {"cable up", {loopback, cableUp}, R::ReachableViaLocalAreaNetwork},
      {"one of several up", {cableDown, linkLayerOnly, cableUp}, R::ReachableViaLocalAreaNetwork},
  };
  for (const Case& c : cases) EXPECT_EQ(ReachabilityFromInterfaces(c.interfaces), c.expected) << c.name;
}

TEST(IoReachability, ParsesTheDriverWordsAndNamesTheValues) {
  EXPECT_EQ(ParseReachability("none"), NetworkReachability::NotReachable);
  EXPECT_EQ(ParseReachability("mobile"), NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(ParseReachability("local"), NetworkReachability::ReachableViaLocalAreaNetwork);
  // The match is exact: other case, a trailing space and the enumerator's own name are all
  // refused, as is empty text.
  for (const char* bad : {"", "wifi", "Local", "none ", "NotReachable"}) EXPECT_FALSE(ParseReachability(bad)) << bad;
  EXPECT_STREQ(NetworkReachabilityName(NetworkReachability::ReachableViaCarrierDataNetwork),
               "ReachableViaCarrierDataNetwork");
  EXPECT_STREQ(NetworkReachabilityName(NetworkReachability::NotReachable), "NotReachable");
}

TEST(IoReachability, OverrideWinsUntilCleared) {
  // Counts how often the detector runs. The lambda holds it by reference, so it has to be declared
  // before the object that keeps the lambda.
  int detections = 0;
  Reachability reachability([&] {
    ++detections;
    return NetworkReachability::ReachableViaLocalAreaNetwork;
  });
  EXPECT_FALSE(reachability.Override());
  EXPECT_EQ(reachability.Current(), NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(detections, 1);
  // The last forced value equals what the detector would return, so for that one only the
  // unchanged count shows that the detector was left alone.
  for (NetworkReachability forced :
       {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
        NetworkReachability::ReachableViaLocalAreaNetwork}) {
    reachability.SetOverride(forced);
    EXPECT_EQ(reachability.Current(), forced);
  }
  EXPECT_EQ(detections, 1);  // an override asks the device nothing
  // An empty optional removes the override, and Current goes back to the detector's answer.
  reachability.SetOverride(std::nullopt);
  EXPECT_EQ(reachability.Current(), NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(Reachability().Current(), NetworkReachability::NotReachable);  // no device: offline
}

}  // namespace
}  // namespace jig
