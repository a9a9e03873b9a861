// ApplovinBanner: the banner at the bottom centre of the screen, shown for the whole run. The
// controller sets it up once: the banner is created with an opaque blue background and its events
// are listened to but need no answer; it is never hidden or destroyed, and its errors are ignored.
#pragma once
#include <string>

#include "engine/core/component.h"

namespace jig {

class ApplovinBanner final : public Component {
  JIG_COMPONENT(ApplovinBanner)
 public:
  void OnDestroy() override;
  void Describe(Inspector& inspector) override;

  void InitializeBannerAds();

  // Its default is the controller's banner id (both come from the settings); replaced at set-up.
  std::string bannerAdUnitId;
};

}  // namespace jig
