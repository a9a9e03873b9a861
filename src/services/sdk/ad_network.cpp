/*
 * Holds what networks have in common: format names, unsubscribing an owner and finding a format's
 * events.
 */
#include "services/sdk/ad_network.h"

namespace jig {

const char* EnumName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "Banner";
    case AdFormat::Interstitial:
      return "Interstitial";
    case AdFormat::Rewarded:
      return "Rewarded";
  }
  // Reached only by a value outside the enum.
  return "Unknown";
}

// An event added to the struct needs a line here too, or its listeners would outlive their owner.
void AdFormatEvents::RemoveAll(const void* owner) {
  OnAdLoadedEvent.Remove(owner);
  OnAdLoadFailedEvent.Remove(owner);
  OnAdDisplayedEvent.Remove(owner);
  OnAdDisplayFailedEvent.Remove(owner);
  OnAdClickedEvent.Remove(owner);
  OnAdHiddenEvent.Remove(owner);
  OnAdRevenuePaidEvent.Remove(owner);
  OnAdExpandedEvent.Remove(owner);
  OnAdCollapsedEvent.Remove(owner);
  OnAdReceivedRewardEvent.Remove(owner);
}

AdFormatEvents& AdNetwork::EventsOf(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return Banner;
    case AdFormat::Interstitial:
      return Interstitial;
    // Leaves the switch for the final return, which also covers values outside the enum, so a
    // valid reference always comes back.
    case AdFormat::Rewarded:
      break;
  }
  return Rewarded;
}

}  // namespace jig
